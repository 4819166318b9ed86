#pragma once

#include <QByteArray>

// Whether the X11 window manager of that _NET_WM_NAME (its
// _NET_SUPPORTING_WM_CHECK window's) is one that neither lets a window place
// itself nor stacks it below others, so that the clock stands outside its
// management (override-redirect) rather than where it puts it.
bool WindowManagerUnplacesWidgets(const QByteArray& windowManagerName);

// Whether, under that window manager, a window outside its management has
// the pointer's events only while the pointer is over it, also while a
// button pressed on it is held: the pointer is then off it for good.
bool WindowManagerDropsPressedPointer(const QByteArray& windowManagerName);

// Whether that window manager puts a window outside its management only
// where the window stands when it is mapped, and never moves it after
// (MapPlacedWindow).
bool WindowManagerPlacesOnlyAtMap(const QByteArray& windowManagerName);
