#pragma once

#include <QImage>
#include <QRect>

// What the X server's root window shows in `area` (root pixels, within the
// root), read with a single request; a null image off X11, on a failed read,
// and where the root's pixels are not 32-bit words of 8-bit red, green and
// blue in the machine's byte order (a 16-bit or a 30-bit screen), which
// QScreen::grabWindow converts.
QImage RootImage(const QRect& area);
