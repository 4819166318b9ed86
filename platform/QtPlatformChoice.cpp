#include "platform/QtPlatformChoice.h"

namespace {

// The plugin a QT_QPA_PLATFORM value asks for first: Qt tries the entries of
// "wayland;xcb" in their order, and an entry may carry options after a colon.
QByteArray FirstPlatform(const QByteArray& requested)
{
    qsizetype end = 0;
    while (end < requested.size() && requested[end] != ';' && requested[end] != ':')
        ++end;
    return requested.first(end).trimmed();
}

} // namespace

bool IsNativeWayland(const QByteArray& platformName)
{
    return platformName.startsWith("wayland");
}

// The clock lives on the desktop: it places itself, keeps below the other
// windows and stays on every workspace. Only X11 lets a window do that, so
// where XWayland is there the clock runs on it, also when the session asks
// every Qt program to speak Wayland. Another platform named on purpose (xcb,
// offscreen for a test) is the user's choice. Without XWayland the clock
// speaks Wayland rather than fail to reach an X server that is not there.
QByteArray ChosenQtPlatform(const QByteArray& requested, bool waylandDisplay, bool x11Display)
{
    const bool askedForWayland = IsNativeWayland(FirstPlatform(requested));
    if (!requested.isEmpty() && !askedForWayland)
        return requested;
    if (x11Display && (waylandDisplay || askedForWayland))
        return QByteArrayLiteral("xcb");
    if (waylandDisplay && !askedForWayland)
        return QByteArrayLiteral("wayland");
    return requested;
}
