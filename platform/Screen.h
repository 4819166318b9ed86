#pragma once

#include "platform/Platform.h"

#include <QList>
#include <QPixmap>
#include <QRect>
#include <QStringList>

class QWidget;

// The primary screen: its pixels, its size and resolution, its fonts and the
// pointer shown over it.

// The screen's pixels in a block, once `hidden` is off the screen; null when
// the screen cannot be read. Only the part of the block that `hidden` can
// show is read (its size from the block's corner); what lies beyond the
// screen's edges is black. `hidden` is drawn once into an image to tell its
// own pixels from the desktop's.
QPixmap CopyDesktop(const QRect& pixels, QWidget& hidden);

// The screen's size in twips; 0 without a screen.
double ScreenWidth();
double ScreenHeight();

// Every screen's area in pixels of the desktop, the primary screen first.
QList<QRect> ScreenAreas();

// 1440 / logical DPI; 15 (96 DPI) without a screen.
double TwipsPerPixelX();
double TwipsPerPixelY();

// The installed font families, each once by the name a user knows it by.
QStringList ScreenFonts();

// The mouse pointer for the whole screen.
void SetMousePointer(MousePointer pointer);
