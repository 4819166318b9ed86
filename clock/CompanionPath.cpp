/*
 * Joins text without touching the disk; an empty directory yields a path from the root.
 */
#include "clock/CompanionPath.h"

QString CompanionPath(const QString& directory, const QString& fileName)
{
    if (directory.endsWith(QLatin1Char('/')))
        return directory + fileName;
    return directory + QLatin1Char('/') + fileName;
}
