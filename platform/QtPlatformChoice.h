#pragma once

#include <QByteArray>

// The value QT_QPA_PLATFORM is to take before the application starts, given
// the one the session set (empty when unset) and whether the session offers
// a Wayland display (WAYLAND_DISPLAY) and an X11 one (DISPLAY, which in a
// Wayland session is XWayland's). Empty leaves Qt's own choice.
QByteArray ChosenQtPlatform(const QByteArray& requested, bool waylandDisplay, bool x11Display);

// Whether Qt's platform plugin of that name is a native Wayland client.
bool IsNativeWayland(const QByteArray& platformName);
