/*
 * Adds the closing slash where missing; an empty path becomes "/".
 */
#include "model/Paths.h"

QString WithSeparator(const QString& directory)
{
    return directory.endsWith(QLatin1Char('/')) ? directory : directory + QLatin1Char('/');
}
