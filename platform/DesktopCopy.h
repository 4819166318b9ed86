#pragma once

#include <QPixmap>
#include <QRect>

class QWidget;

// The screen's pixels in a block, once `hidden` is off the screen; null when
// the screen cannot be read.
QPixmap CopyDesktopPixels(const QRect& pixels, const QWidget& hidden);
