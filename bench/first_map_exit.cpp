// Preloaded into a program (LD_PRELOAD), ends it the moment it asks for its
// first window to be mapped, before the request leaves: what the program did
// up to there is all the work of its first window on its own side, with no
// window manager and no wait for the X server's answer to the map in it.
// bench/first_window_work.py counts that work under callgrind.
//
// Qt maps through xcb, xclock (Xt) through Xlib; the names are all that
// interposing needs, so Xlib's types stay opaque here.

#include <xcb/xcb.h>

#include <unistd.h>

struct _XDisplay;

extern "C" {

xcb_void_cookie_t xcb_map_window(xcb_connection_t*, xcb_window_t)
{
    _exit(0);
}

int XMapWindow(_XDisplay*, unsigned long)
{
    _exit(0);
}

int XMapRaised(_XDisplay*, unsigned long)
{
    _exit(0);
}

} // extern "C"
