#include "platform/UnplacingWindowManagers.h"

#include <array>
#include <string_view>

// XWayland's window managers of sway (wlroots) and weston, seen on each:
// managed, the clock was centred (sway, which also floats it above every
// tiled window and centres it again at each move it asks for) or framed at
// an offset the X server never learns (weston, which also drew a grey
// translucent box with a shadow around it and showed it only at its next
// repaint); a drag did not move it, and the place saved was one it never
// reached. Outside their management both put it where it asks, draw no
// frame or shadow, give it no focus (wlroots focuses no utility window) and
// list it in no task list; neither can keep any of their own windows below
// it, which no X11 request can change.
bool WindowManagerUnplacesWidgets(const QByteArray& windowManagerName)
{
    constexpr std::array<std::string_view, 2> unplacing{"wlroots wm", "Weston WM"};
    for (const std::string_view name : unplacing) {
        if (windowManagerName == QByteArray(name.data(), static_cast<qsizetype>(name.size())))
            return true;
    }
    return false;
}

// Sway gives a press on a window outside its management no hold on the
// pointer: its events go to whatever is under the pointer, and the release
// too (an X11 pointer grab of the window's own changes nothing there).
bool WindowManagerDropsPressedPointer(const QByteArray& windowManagerName)
{
    return windowManagerName == "wlroots wm";
}

bool WindowManagerPlacesOnlyAtMap(const QByteArray& windowManagerName)
{
    return windowManagerName == "Weston WM";
}
