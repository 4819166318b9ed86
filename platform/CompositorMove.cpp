#include "platform/CompositorMove.h"

#include "platform/QtPlatformChoice.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

bool CompositorPlacesWindows()
{
    return IsNativeWayland(QGuiApplication::platformName().toUtf8());
}

// The clock keeps its frameless, translucent window on native Wayland: a
// decorated one would put a title bar around the text (Qt's own on weston,
// sway's on sway), as on no other desktop. A Wayland client cannot place its
// window, but it may hand a held press to the compositor, which then moves
// the window with the pointer, as for a drag on a title bar: Qt sends
// xdg_toplevel.move with the press's serial. Weston and sway were seen to
// honour it from the drag's fifth motion on; sway moves floating windows
// only, and floats the clock for its fixed size.
void StartCompositorMove(QWidget& window)
{
    if (QWindow* handle = window.windowHandle())
        handle->startSystemMove();
}
