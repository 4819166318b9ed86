#pragma once

#include <QMargins>

class QWidget;

// The window manager's title bar and frame around a dialog, in pixels. Known
// also before the dialog is first shown: the window manager is asked what it
// will put around it. Without an answer, the frame of one of the program's
// shown windows is taken, and none at all when there is none.
QMargins FrameOf(const QWidget& dialog);
