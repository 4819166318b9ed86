#pragma once

#include <QPixmap>
#include <QRect>

class QWidget;

// The screen's pixels in a block, once `hidden` is off the screen; null when
// the screen cannot be read. Only the part of the block that `hidden` can
// show is read (its size from the block's corner); what lies beyond the
// screen's edges is black.
QPixmap CopyDesktopPixels(const QRect& pixels, const QWidget& hidden);
