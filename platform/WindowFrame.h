#pragma once

#include <QMargins>

class QWidget;

// The window manager's title bar and frame around a dialog, in pixels.
QMargins FrameOf(const QWidget& dialog);
