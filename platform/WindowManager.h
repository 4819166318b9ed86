#pragma once

#include <QMargins>
#include <QPoint>

class QWidget;

// What the program asks of the X11 window manager (EWMH hints and
// properties). Off X11 the requests do nothing and the answers fall back to
// what Qt knows.

// Asks the window manager and the compositing manager to treat `window` as
// a part of the desktop: below normal windows, on every workspace, out of
// task lists, without a shadow. For a window that is not shown yet.
void KeepOnDesktop(QWidget& window);

// Where the window's client area stands on the screen, in pixels, asked of
// the X server now where a window manager has the window in hand; `placed`
// (where the program put it) off X11, before the window has been created,
// and where no window manager handles it.
QPoint WindowPosition(const QWidget& window, const QPoint& placed);

// Whether a button pressed on the window keeps the pointer's events coming
// to it wherever the pointer goes. Off X11: yes.
bool PressKeepsPointer(const QWidget& window);

// The window manager's title bar and frame around a dialog, in pixels. Known
// also before the dialog is first shown: the window manager is asked what it
// will put around it. Without an answer, the frame of one of the program's
// shown windows is taken, and none at all when there is none.
QMargins WindowFrame(const QWidget& dialog);
