#pragma once

#include <QPointF>
#include <QSizeF>

class Platform;
class QWidget;

// The placement rules measure a window by its outer frame, title bar
// included, in twips; the toolkit places its client area in pixels. These
// convert between the two with the frame the window manager puts around it.

// The outer top-left corner of a window, twips.
QPointF OuterCorner(Platform& platform, const QWidget& window);
// Client area plus frame, twips.
QSizeF OuterSize(Platform& platform, const QWidget& window);
// Puts the outer corner at `corner` (twips) by placing the client area inside
// the frame, which holds whether or not the toolkit knows the frame yet. The
// client size stays.
void MoveOuterCorner(Platform& platform, QWidget& window, const QPointF& corner);
