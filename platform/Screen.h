#pragma once

#include "platform/Platform.h"

#include <QList>
#include <QPixmap>
#include <QRect>
#include <QStringList>

class QWidget;

// The desktop's screens: their pixels and places, the primary's resolution,
// the fonts and the pointer shown over them.

// The desktop's pixels in a block, whichever monitors it lies on, once
// `hidden` is off the screen; null when the screen cannot be read. Only the
// part of the block that `hidden` can show is read (its size from the
// block's corner); what lies beyond the desktop's edges is black. `hidden` is
// drawn once into an image to tell its own pixels from the desktop's.
QPixmap CopyDesktop(const QRect& pixels, QWidget& hidden);

// Every screen's area in pixels of the desktop, the primary screen first.
QList<QRect> ScreenAreas();

// The part of each screen, in the order of ScreenAreas, that panels leave to
// windows, in pixels.
QList<QRect> WorkAreas();

// 1440 / logical DPI; 15 (96 DPI) without a screen.
double TwipsPerPixelX();
double TwipsPerPixelY();

// The installed font families, each once by the name a user knows it by.
QStringList ScreenFonts();

// The mouse pointer for the whole screen.
void SetMousePointer(MousePointer pointer);
