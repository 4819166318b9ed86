"""The windows a desktop shell puts on the screen besides the applications':
a desktop window, as a file manager's desktop-icons window or a shell's
background is (_NET_WM_WINDOW_TYPE_DESKTOP, covering the screen, showing the
wallpaper), and a panel (_NET_WM_WINDOW_TYPE_DOCK along the top, reserving
its height with struts). Compositors that paint no root pixmap of their own
(KWin, mutter) show the wallpaper only through a desktop window, and the
clock must stand above it.

    show_desktop_window(desktop, image, env)   # image: a PPM of the screen's size
    show_top_panel(desktop, 40, env)
"""

import subprocess
import sys

from harness import wait_until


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

# argv: title, window type, left, width, height, reserved top (pixels), image or a grey
title, kind, left, width, height, reserved, picture = sys.argv[1:8]
left, width, height, reserved = int(left), int(width), int(height), int(reserved)
d = x.XOpenDisplay(None)
s = x.XDefaultScreen(d)
root = x.XRootWindow(d, s)
window = x.XCreateSimpleWindow(d, root, left, 0, width, height, 0, 0, 0x808080)
if picture != "grey":
    magic, size, depth, pixels = open(picture, "rb").read().split(b"\n", 3)
    bgrx = bytearray(width * height * 4)
    bgrx[2::4], bgrx[1::4], bgrx[0::4] = pixels[0::3], pixels[1::3], pixels[2::3]
    bgrx = bytes(bgrx)
    image = x.XCreateImage(d, x.XDefaultVisual(d, s), x.XDefaultDepth(d, s), 2, 0, bgrx, width, height, 32, 0)
    pixmap = x.XCreatePixmap(d, root, width, height, x.XDefaultDepth(d, s))
    x.XPutImage(d, pixmap, x.XDefaultGC(d, s), image, 0, 0, 0, 0, width, height)
    x.XSetWindowBackgroundPixmap(d, window, pixmap)
atom = lambda name: x.XInternAtom(d, name, 0)
kind = U(atom(kind.encode()))
x.XChangeProperty(d, window, atom(b"_NET_WM_WINDOW_TYPE"), 4, 32, 0, ctypes.byref(kind), 1)
if reserved:
    strut = (U * 12)(0, 0, reserved, 0, 0, 0, 0, 0, left, left + width - 1, 0, 0)
    x.XChangeProperty(d, window, atom(b"_NET_WM_STRUT_PARTIAL"), 6, 32, 0, strut, 12)
    x.XChangeProperty(d, window, atom(b"_NET_WM_STRUT"), 6, 32, 0, strut, 4)
x.XStoreName(d, window, title.encode())
x.XMapWindow(d, window)
event = ctypes.create_string_buffer(192)
while True:
    x.XNextEvent(d, event)
"""


def show_desktop_window(desktop, image, env):
    """Shows `image`, a PPM of the screen's size, in a desktop window on the
    display of `env`; once it is on the screen."""
    _show(desktop, env, "desktop-icons", "_NET_WM_WINDOW_TYPE_DESKTOP", 0, desktop.screen_size, 0, image)


def show_top_panel(desktop, height, env, left=0, width=None):
    """Shows a grey panel along the top of the screen, or of the monitor
    `width` pixels wide at `left`, that reserves `height` pixels; once the
    window manager has it among its clients and has taken them from the work
    area."""
    width = desktop.screen_size[0] - left if width is None else width
    panel = _show(desktop, env, f"top-panel-{left}", "_NET_WM_WINDOW_TYPE_DOCK", left, (width, height), height, "grey")
    root = lambda atom: desktop.x(["xprop", "-root", atom]).split("=")[-1].split("#")[-1].split(",")
    wait_until(lambda: int(panel) in [int(v, 16) for v in root("_NET_CLIENT_LIST") if v.strip()], timeout=30,
               what="the panel among the window manager's clients")
    wait_until(lambda: [int(v) for v in root("_NET_WORKAREA")[:4] if v.strip()][1:2] == [height], timeout=30,
               what="the panel's struts in the work area")


def _show(desktop, env, title, kind, left, size, reserved, picture):
    """The window's id, once it is on the screen."""
    desktop._spawn(title, [sys.executable, "-c", SCRIPT, title, kind, str(left), str(size[0]), str(size[1]),
                           str(reserved), str(picture)], env=env)
    search = ["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"]
    return wait_until(lambda: subprocess.run(search, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                             timeout=30).stdout.split(), timeout=30, what=f"the window {title}")[0].decode()
