/*
 * Answers each request with a null pixmap, using neither argument.
 */
#include "platform/DesktopCopy.h"

QPixmap CopyDesktopPixels(const QRect&, const QWidget&)
{
    return {};
}
