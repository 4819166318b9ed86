#pragma once

class QWidget;

// Asks the window manager to leave `window` out of the taskbar and the pager
// (_NET_WM_STATE_SKIP_TASKBAR, _NET_WM_STATE_SKIP_PAGER). For a window that
// is not shown yet; nothing happens off X11.
void KeepOffTaskbar(QWidget& window);
