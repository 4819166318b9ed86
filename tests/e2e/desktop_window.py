"""A desktop window, as a file manager's desktop-icons window or a desktop
shell's background is: a window of the type _NET_WM_WINDOW_TYPE_DESKTOP that
covers the screen and shows the wallpaper. Compositors that paint no root
pixmap of their own (KWin, mutter) show the wallpaper only through such a
window, and the clock must stand above it.

    show_desktop_window(desktop, image, env)   # image: a PPM of the screen's size
"""

import subprocess
import sys

from harness import wait_until

TITLE = "desktop-icons"

SCRIPT = r"""
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
P, U, I, UI = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint
x.XOpenDisplay.restype = P
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
for name, argtypes in (("XDefaultScreen", [P]), ("XDefaultDepth", [P, I])):
    getattr(x, name).argtypes = argtypes
x.XRootWindow.restype = U
x.XRootWindow.argtypes = [P, I]
x.XDefaultVisual.restype = P
x.XDefaultVisual.argtypes = [P, I]
x.XDefaultGC.restype = P
x.XDefaultGC.argtypes = [P, I]
x.XCreateImage.restype = P
x.XCreateImage.argtypes = [P, P, UI, I, I, ctypes.c_char_p, UI, UI, I, I]
x.XCreatePixmap.restype = U
x.XCreatePixmap.argtypes = [P, U, UI, UI, UI]
x.XPutImage.argtypes = [P, U, P, P, I, I, I, I, UI, UI]
x.XCreateSimpleWindow.restype = U
x.XCreateSimpleWindow.argtypes = [P, U, I, I, UI, UI, UI, U, U]
x.XSetWindowBackgroundPixmap.argtypes = [P, U, U]
x.XInternAtom.restype = U
x.XInternAtom.argtypes = [P, ctypes.c_char_p, I]
x.XChangeProperty.argtypes = [P, U, U, U, I, I, P, I]
x.XStoreName.argtypes = [P, U, ctypes.c_char_p]
x.XMapWindow.argtypes = [P, U]
x.XNextEvent.argtypes = [P, P]

data = open(sys.argv[1], "rb").read()
magic, size, depth, pixels = data.split(b"\n", 3)
width, height = map(int, size.split())
bgrx = bytearray(width * height * 4)
bgrx[2::4], bgrx[1::4], bgrx[0::4] = pixels[0::3], pixels[1::3], pixels[2::3]
bgrx = bytes(bgrx)

d = x.XOpenDisplay(None)
s = x.XDefaultScreen(d)
root = x.XRootWindow(d, s)
image = x.XCreateImage(d, x.XDefaultVisual(d, s), x.XDefaultDepth(d, s), 2, 0, bgrx, width, height, 32, 0)
pixmap = x.XCreatePixmap(d, root, width, height, x.XDefaultDepth(d, s))
x.XPutImage(d, pixmap, x.XDefaultGC(d, s), image, 0, 0, 0, 0, width, height)
window = x.XCreateSimpleWindow(d, root, 0, 0, width, height, 0, 0, 0)
x.XSetWindowBackgroundPixmap(d, window, pixmap)
desktop = U(x.XInternAtom(d, b"_NET_WM_WINDOW_TYPE_DESKTOP", 0))
x.XChangeProperty(d, window, x.XInternAtom(d, b"_NET_WM_WINDOW_TYPE", 0), 4, 32, 0, ctypes.byref(desktop), 1)
x.XStoreName(d, window, sys.argv[2].encode())
x.XMapWindow(d, window)
event = ctypes.create_string_buffer(192)
while True:
    x.XNextEvent(d, event)
"""


def show_desktop_window(desktop, image, env):
    """Shows `image` in a desktop window on the display of `env`; once it is on the screen."""
    desktop._spawn("desktop window", [sys.executable, "-c", SCRIPT, str(image), TITLE], env=env)
    search = ["xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}$"]
    wait_until(lambda: subprocess.run(search, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                      timeout=30).stdout.strip(), timeout=30, what="the desktop window")
