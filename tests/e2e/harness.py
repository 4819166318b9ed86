"""The real program on a desktop of its own, for end-to-end tests.

    with Desktop() as desktop:                 # Xvfb, openbox, buses, sound
        clock = desktop.start_chronel(faketime="@2026-12-20 11:54:58")
        window = desktop.wait_for_clock(clock)
        shot = desktop.screenshot()
        ...

Each Desktop owns everything it starts: an X server found with
`Xvfb -displayfd`, the openbox window manager (optionally xcompmgr), a private
PulseAudio server with a null sink, a private session bus and a private
"system" bus with python3-dbusmock's logind and timedated (optionally a GNOME
session manager), and a temporary folder with XDG_CONFIG_HOME,
XDG_RUNTIME_DIR, HOME and the folder the program starts in. All of it is
ended and removed on leaving, also when a test fails or start-up breaks
half-way. No test reaches the machine's own buses: the program sees only the
addresses here, and `assert_private_buses` proves it before anything that
could shut down, log off or set the clock.
"""

import configparser
import contextlib
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from processes import end_processes  # noqa: E402
from pulse import PulseServer  # noqa: E402

SOURCE = Path(os.environ.get("CHRONEL_SOURCE_DIR", Path(__file__).resolve().parents[2]))
BUILD = Path(os.environ.get("CHRONEL_BUILD_DIR", SOURCE / "build"))
BINARY = Path(os.environ.get("CHRONEL_BINARY", BUILD / "chronel"))
TOOLS = BUILD / "tests"

# Debian's Python carries python3-dbusmock, whatever python runs the tests.
SYSTEM_PYTHON = "/usr/bin/python3"
FAKETIME_LIBRARY = "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1"
REAL_SYSTEM_BUS = "/run/dbus/system_bus_socket"

SCREEN_SIZE = (1024, 768)
DPI = 96
TWIPS_PER_PIXEL = 1440 // DPI
DESKTOP_COLOR = (0x33, 0x66, 0x99)

# A process that should come back; this only guards against a hang.
HANG_GUARD = 30

# Sets a solid wallpaper: a pixmap of the screen's size in the colour given
# as a 24-bit pixel value, kept after the client leaves.
ROOT_PIXMAP = r"""
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
P, U, I = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int
x.XOpenDisplay.restype = P
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XRootWindow.restype = U
x.XRootWindow.argtypes = [P, I]
x.XDefaultGC.restype = P
x.XDefaultGC.argtypes = [P, I]
x.XCreatePixmap.restype = U
x.XCreatePixmap.argtypes = [P, U, ctypes.c_uint, ctypes.c_uint, ctypes.c_uint]
x.XSetForeground.argtypes = [P, P, U]
x.XFillRectangle.argtypes = [P, U, P, I, I, ctypes.c_uint, ctypes.c_uint]
x.XSetWindowBackgroundPixmap.argtypes = [P, U, U]
x.XClearWindow.argtypes = [P, U]
x.XInternAtom.restype = U
x.XInternAtom.argtypes = [P, ctypes.c_char_p, I]
x.XChangeProperty.argtypes = [P, U, U, U, I, I, P, I]
x.XSetCloseDownMode.argtypes = [P, I]
for f in ("XDefaultScreen", "XDisplayWidth", "XDisplayHeight", "XDefaultDepth", "XCloseDisplay"):
    getattr(x, f).argtypes = [P] if f in ("XDefaultScreen", "XCloseDisplay") else [P, I]
d = x.XOpenDisplay(None)
s = x.XDefaultScreen(d)
root = x.XRootWindow(d, s)
pixmap = x.XCreatePixmap(d, root, x.XDisplayWidth(d, s), x.XDisplayHeight(d, s), x.XDefaultDepth(d, s))
gc = x.XDefaultGC(d, s)
x.XSetForeground(d, gc, int(sys.argv[1]))
x.XFillRectangle(d, pixmap, gc, 0, 0, x.XDisplayWidth(d, s), x.XDisplayHeight(d, s))
x.XSetWindowBackgroundPixmap(d, root, pixmap)
x.XClearWindow(d, root)
value = U(pixmap)
for name in (b"_XROOTPMAP_ID", b"ESETROOT_PMAP_ID"):
    x.XChangeProperty(d, root, x.XInternAtom(d, name, 0), 20, 32, 0, ctypes.byref(value), 1)
x.XClearArea.argtypes = [P, U, I, I, ctypes.c_uint, ctypes.c_uint, I]
x.XClearArea(d, root, 0, 0, 0, 0, 1)  # exposes the root: a compositor repaints it
x.XSetCloseDownMode(d, 1)
x.XCloseDisplay(d)
"""

# Exposes the whole root window, as a wallpaper setter that draws the root
# itself does: xcompmgr repaints the desktop only then, not when the root's
# wallpaper properties change.
EXPOSE_ROOT = r"""
import ctypes
x = ctypes.cdll.LoadLibrary("libX11.so.6")
P = ctypes.c_void_p
x.XOpenDisplay.restype = P
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [P]
x.XClearArea.argtypes = [P, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint, ctypes.c_int]
x.XCloseDisplay.argtypes = [P]
d = x.XOpenDisplay(None)
x.XClearArea(d, x.XDefaultRootWindow(d), 0, 0, 0, 0, 1)
x.XCloseDisplay(d)
"""

BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def clock_from_file(clock_file):
    """The environment of a program whose wall clock libfaketime reads from
    `clock_file` at every reading, so that a test moves it while the program
    runs; the monotonic clock, and with it the program's timers, stays real."""
    return {"LD_PRELOAD": FAKETIME_LIBRARY, "FAKETIME_TIMESTAMP_FILE": str(clock_file), "FAKETIME_NO_CACHE": "1",
            "FAKETIME_DONT_FAKE_MONOTONIC": "1", "DONT_FAKE_MONOTONIC": "1"}


def wait_until(condition, timeout, step=0.05, what="the condition"):
    """Polls `condition` until it gives a true value, which is returned.

    Raises AssertionError naming `what` when `timeout` seconds pass first.
    """
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(step)


def started_by(pid):
    """The processes a process started that still run."""
    try:
        with open(f"/proc/{pid}/task/{pid}/children", encoding="ascii") as listed:
            return [int(child) for child in listed.read().split()]
    except OSError:
        return []


def read_store(config_home):
    """The settings file as {section: {key: text}}, keys as written."""
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read(Path(config_home) / "Chronel32" / "Chronel32.conf", encoding="utf-8")
    return {section: dict(parser[section]) for section in parser.sections()}


class Screenshot:
    """The whole screen as xwd wrote it, with pixels as (r, g, b)."""

    def __init__(self, path):
        self.path = Path(path)
        data = self.path.read_bytes()
        header = struct.unpack(">25I", data[:100])
        header_size, _version, _format, depth, width, height = header[:6]
        byte_order, bits_per_pixel, bytes_per_line = header[7], header[11], header[12]
        red_mask, green_mask, blue_mask = header[14], header[15], header[16]
        colormap_entries = header[19]
        if depth != 24 or bits_per_pixel not in (24, 32):
            raise ValueError(f"unexpected xwd depth {depth}/{bits_per_pixel}")
        self.width, self.height = width, height
        self._stride = bytes_per_line
        self._bytes = bits_per_pixel // 8
        self._order = "little" if byte_order == 0 else "big"
        self._masks = (red_mask, green_mask, blue_mask)
        self._pixels = data[header_size + 12 * colormap_entries:]

    def pixel(self, x, y):
        offset = y * self._stride + self._bytes * x
        value = int.from_bytes(self._pixels[offset:offset + self._bytes], self._order)
        return tuple((value & mask) >> ((mask & -mask).bit_length() - 1) for mask in self._masks)

    def area(self, left, top, width, height):
        """{(x, y): (r, g, b)} for the pixels of a rectangle, in screen coordinates."""
        return {(x, y): self.pixel(x, y)
                for y in range(top, top + height) for x in range(left, left + width)}

    def save_png(self, path):
        subprocess.run(["convert", f"xwd:{self.path}", str(path)], check=True, timeout=HANG_GUARD)
        return Path(path)


class Window:
    """A top-level X window as xdotool and xprop report it."""

    def __init__(self, desktop, window_id):
        self.desktop = desktop
        self.id = window_id

    def geometry(self):
        """(x, y, width, height) in screen pixels."""
        shell = self.desktop.x(["xdotool", "getwindowgeometry", "--shell", self.id])
        values = dict(line.split("=", 1) for line in shell.splitlines() if "=" in line)
        return tuple(int(values[name]) for name in ("X", "Y", "WIDTH", "HEIGHT"))

    def name(self):
        """The title; empty for a window that has gone meanwhile."""
        return self._ask(["xdotool", "getwindowname", self.id]).strip()

    def net_wm_state(self):
        """The atoms of _NET_WM_STATE, e.g. ["_NET_WM_STATE_SKIP_TASKBAR"];
        none for a window that has gone meanwhile."""
        out = self._ask(["xprop", "-id", self.id, "_NET_WM_STATE"])
        _, _, atoms = out.partition("=")
        return [atom.strip() for atom in atoms.split(",") if atom.strip()]


    def window_types(self):
        """The atoms of _NET_WM_WINDOW_TYPE, which the program sets before
        the window maps; none for a window that has gone meanwhile."""
        out = self._ask(["xprop", "-id", self.id, "_NET_WM_WINDOW_TYPE"])
        _, _, atoms = out.partition("=")
        return [atom.strip() for atom in atoms.split(",") if atom.strip()]

    def depth(self):
        """Bits per pixel of the window: 32 for a translucent one, 24 for an
        opaque one; 0 for a window that has gone meanwhile."""
        out = self._ask(["xwininfo", "-id", self.id])
        depth = [line.split(":", 1)[1].strip() for line in out.splitlines() if line.strip().startswith("Depth:")]
        return int(depth[0]) if depth else 0

    def _ask(self, command):
        result = subprocess.run(command, env=self.desktop.env, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, timeout=HANG_GUARD)
        return result.stdout.decode(errors="replace") if result.returncode == 0 else ""

    def __repr__(self):
        return f"<window {self.id} {self.name()!r} {self.net_wm_state()}>"


class Desktop(contextlib.ExitStack):
    """An X desktop with its buses and sound server, private to one test."""

    def __init__(self, compositor=False, desktop_color=DESKTOP_COLOR, gnome_session=False,
                 screen_size=SCREEN_SIZE, monitors=(), window_manager=True):
        """`monitors` splits the screen of `screen_size` pixels into monitors,
        each (name, x, y, width, height) in pixels, the primary first; none
        given, the screen is one monitor. Without `window_manager` the screen
        is left bare, for a test that starts a desktop of its own on it
        (desktops.py)."""
        super().__init__()
        self.window_manager = window_manager
        self.compositor = compositor
        self.screen_size = screen_size
        self.monitors = monitors
        self.desktop_color = desktop_color
        self.gnome_session = gnome_session
        self.folder = None
        self.display = None
        self.env = {}
        self.mocks = {}  # bus name -> Popen of its mock
        self._x_server = None
        self._processes = []

    # -- setting up -------------------------------------------------------

    def __enter__(self):
        super().__enter__()
        try:
            self._start()
        except BaseException:
            self.__exit__(*sys.exc_info())
            raise
        return self

    def _start(self):
        self.folder = Path(tempfile.mkdtemp(prefix="chronel-e2e-"))
        self.callback(shutil.rmtree, self.folder, ignore_errors=True)
        self.callback(self._end_processes)
        for name in ("config", "runtime", "home", "start", "logs"):
            (self.folder / name).mkdir(mode=0o700)
        self.config_home = self.folder / "config"
        self.runtime = self.folder / "runtime"
        self.start_folder = self.folder / "start"
        for companion in ("chronel.wav", "chronel.hlp"):
            if (SOURCE / "resources" / companion).exists():
                shutil.copy(SOURCE / "resources" / companion, self.start_folder / companion)

        pulse = self.enter_context(PulseServer())
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": str(self.folder / "home"),
            "XDG_CONFIG_HOME": str(self.config_home),
            "XDG_RUNTIME_DIR": str(self.runtime),
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
            "TZ": "UTC",
            **pulse.env,
        }
        self.pulse = pulse
        self._start_x()
        self._start_buses()

    def _start_x(self):
        read_end, write_end = os.pipe()
        # The screen's memory is kept in a file, which screenshots read: it
        # is what a monitor would show. An image read from the X server
        # drops the alpha of translucent windows under a compositing
        # manager and shows them on black.
        (self.folder / "screen").mkdir(mode=0o700)
        self._x_server = self._spawn("Xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                             f"{self.screen_size[0]}x{self.screen_size[1]}x24", "-dpi", str(DPI),
                             "-fbdir", str(self.folder / "screen"),
                             "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as reader:
            number = reader.readline().strip()
        if not number:
            raise RuntimeError("Xvfb gave no display number")
        self.display = ":" + number
        self.env["DISPLAY"] = self.display
        for index, monitor in enumerate(self.monitors):
            self.set_monitor(*monitor, primary=index == 0)
        self.set_desktop_color(self.desktop_color)
        if self.window_manager:
            self.start_window_manager("openbox", ["openbox", "--sm-disable"])
        # Xvfb draws the pointer into the screen's memory, which screenshots
        # read: it waits in the corner until a test moves it.
        self.x(["xdotool", "mousemove", str(self.screen_size[0] - 1), str(self.screen_size[1] - 1)])
        if self.compositor:
            self.start_compositor()

    def start_compositor(self, command=("xcompmgr",)):
        """Starts a compositing manager, xcompmgr unless told another, and
        waits until it composites the screen; its process."""
        self._xcompmgr = self._spawn(command[0], list(command))
        wait_until(self.compositor_runs, timeout=30, what=f"{command[0]} to take the screen")
        return self._xcompmgr

    def stop_compositor(self):
        """Ends the compositing manager and waits until the screen is no longer composited."""
        self._xcompmgr.terminate()
        self._xcompmgr.wait(timeout=HANG_GUARD)
        wait_until(lambda: not self.compositor_runs(), timeout=10, what="the compositing manager to let go of the screen")

    def start_window_manager(self, name, command, env=None, timeout=10):
        """Starts a window manager and waits until it manages the screen; its process."""
        process = self._spawn(name, command, env=env)
        def manages():
            if process.poll() is not None:
                raise RuntimeError(f"{name} ended with {process.returncode}: {self.log_of(name)}")
            return "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.x(["xprop", "-root"])
        wait_until(manages, timeout=timeout, what=f"{name} to manage the screen")
        self._wait_until_window_manager_frames(name)
        return process

    def log_of(self, what):
        """What the processes started as `what` wrote to stderr, the last 2000 characters."""
        name = what.replace(" ", "-")
        return "".join(log.read_text(errors="replace")[-2000:]
                       for log in sorted((self.folder / "logs").glob(f"{name}-*.err")))

    def _wait_until_window_manager_frames(self, name, attempts=10):
        """A window manager is ready once it lists a probe window among its
        clients. A window mapped in its first moments can stay unmanaged for
        good (seen with openbox on a loaded machine: the clock never
        appeared), so the probe is made again until one is managed."""
        # Some window managers list windows of their own from the start.
        clients = lambda: set(re.findall(r"0x[0-9a-f]+", self.x(["xprop", "-root", "_NET_CLIENT_LIST"])))
        own = clients()
        for _ in range(attempts):
            probe = subprocess.Popen(["xlogo", "-geometry", "20x20+0+0"], env=self.env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                framed = wait_until(lambda: clients() - own, timeout=2, what=f"{name} to manage a window")
            except AssertionError:
                framed = False
            finally:
                probe.kill()
                probe.wait(timeout=HANG_GUARD)
            if framed:
                wait_until(lambda: not clients() - own, timeout=10, what="the probe window to go")
                return
        raise RuntimeError(f"{name} manages no window")

    def set_desktop_color(self, color):
        """Paints the desktop in one colour, as a wallpaper: a root pixmap
        named in _XROOTPMAP_ID, which compositing managers draw as well."""
        pixel = (color[0] << 16) | (color[1] << 8) | color[2]
        subprocess.run([sys.executable, "-c", ROOT_PIXMAP, str(pixel)], env=self.env, check=True,
                       timeout=HANG_GUARD)

    def set_wallpaper(self, image):
        """Sets an image file as the wallpaper with feh, as a user's wallpaper
        setter does: a root pixmap named in _XROOTPMAP_ID and
        ESETROOT_PMAP_ID. An image of the screen's size lies pixel for pixel
        on it, across all its monitors."""
        self.x(["feh", "--no-fehbg", "--no-xinerama", "--bg-center", str(image)])
        subprocess.run([sys.executable, "-c", EXPOSE_ROOT], env=self.env, check=True, timeout=HANG_GUARD)

    def set_monitor(self, name, x, y, width, height, primary=False):
        """Makes a part of the screen a monitor of its own, in pixels, as a
        display plugged in would (xrandr --setmonitor); Qt reports each
        monitor as a screen. The primary holds the screen's one output."""
        millimetres = lambda pixels: round(pixels * 25.4 / DPI)
        self.x(["xrandr", "--setmonitor", name,
                f"{width}/{millimetres(width)}x{height}/{millimetres(height)}+{x}+{y}",
                "screen" if primary else "none"])

    def delete_monitor(self, name):
        """Takes a monitor away, as unplugging its display would."""
        self.x(["xrandr", "--delmonitor", name])

    def compositor_runs(self):
        # A compositing manager owns the selection _NET_WM_CM_S0.
        probe = ("import ctypes, sys\n"
                 "x = ctypes.cdll.LoadLibrary('libX11.so.6')\n"
                 "x.XOpenDisplay.restype = ctypes.c_void_p\n"
                 "d = x.XOpenDisplay(None)\n"
                 "x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]\n"
                 "x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]\n"
                 "sys.exit(0 if x.XGetSelectionOwner(d, x.XInternAtom(d, b'_NET_WM_CM_S0', 0)) else 1)\n")
        return subprocess.run([sys.executable, "-c", probe], env=self.env, timeout=HANG_GUARD).returncode == 0

    def _start_buses(self):
        self.session_bus = self._start_bus("session")
        self.system_bus = self._start_bus("system")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.session_bus
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = self.system_bus
        self._start_mock("org.freedesktop.login1", ["--system", "--template", "logind"])
        self._start_mock("org.freedesktop.timedate1", ["--system", "--template", "timedated"])
        if self.gnome_session:
            self._start_mock("org.gnome.SessionManager",
                             ["--session", "org.gnome.SessionManager", "/org/gnome/SessionManager",
                              "org.gnome.SessionManager"])
            for method, in_signature in (("Shutdown", ""), ("Logout", "u"), ("Reboot", "")):
                self.dbus_send(self.session_bus, "org.gnome.SessionManager", "/org/gnome/SessionManager",
                               "org.freedesktop.DBus.Mock.AddMethod", "string:", f"string:{method}",
                               f"string:{in_signature}", "string:", "string:")
        self.assert_private_buses()

    def _start_bus(self, name):
        socket = self.folder / f"{name}-bus"
        config = self.folder / f"{name}-bus.conf"
        config.write_text(BUS_CONFIG.format(socket=socket))
        process = self._spawn(f"{name} bus", ["dbus-daemon", f"--config-file={config}", "--nofork",
                                             "--print-address=1"], stdout=subprocess.PIPE)
        address = process.stdout.readline().decode().strip()
        if not address:
            raise RuntimeError(f"the private {name} bus did not start")
        return address

    def _start_mock(self, bus_name, arguments):
        log = self.folder / "logs" / f"{bus_name}.log"
        process = self._spawn(bus_name, [SYSTEM_PYTHON, "-m", "dbusmock", "--logfile", str(log), *arguments])
        self.mocks[bus_name] = process
        bus = self.session_bus if "--session" in arguments else self.system_bus
        wait_until(lambda: self._answers(bus, bus_name), timeout=15, what=f"the mock {bus_name}")

    def _answers(self, bus, bus_name):
        return subprocess.run(
            ["dbus-send", f"--bus={bus}", "--print-reply", f"--dest={bus_name}", "/",
             "org.freedesktop.DBus.Peer.Ping"],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            timeout=HANG_GUARD).returncode == 0

    def _spawn(self, what, command, env=None, cwd=None, **options):
        options.setdefault("stdout", subprocess.DEVNULL)
        log = open(self.folder / "logs" / f"{what.replace(' ', '-')}-{len(self._processes)}.err", "wb")
        self.callback(log.close)
        process = subprocess.Popen(command, env=env or self.env, cwd=cwd, stdin=subprocess.DEVNULL,
                                   stderr=log, **options)
        self._processes.append(process)
        return process

    def _end_processes(self):
        end_processes(reversed(self._processes))
        for process in self._processes:
            if process.stdout:
                process.stdout.close()

    # -- safety ------------------------------------------------------------

    def assert_private_buses(self):
        """Fails unless both bus addresses are this desktop's own sockets and
        the mocks there answer, so nothing can reach the machine's buses."""
        for address in (self.env["DBUS_SESSION_BUS_ADDRESS"], self.env["DBUS_SYSTEM_BUS_ADDRESS"]):
            path = address.split("path=", 1)[-1].split(",", 1)[0]
            if not address.startswith("unix:path=") or Path(path).parent != self.folder:
                raise AssertionError(f"bus address {address} is not private to this test")
            if Path(path).resolve() == Path(REAL_SYSTEM_BUS).resolve():
                raise AssertionError("the system bus address is the machine's own")
        for bus_name, process in self.mocks.items():
            bus = self.session_bus if bus_name == "org.gnome.SessionManager" else self.system_bus
            reply = self.dbus_send(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                   "org.freedesktop.DBus.GetConnectionUnixProcessID", f"string:{bus_name}")
            if f"uint32 {process.pid}" not in reply:
                raise AssertionError(f"{bus_name} on the private bus is not the mock: {reply}")

    def dbus_send(self, bus, destination, path, method, *arguments):
        """dbus-send with a reply, on one of this desktop's buses; the reply's text."""
        result = subprocess.run(["dbus-send", f"--bus={bus}", "--print-reply", f"--dest={destination}",
                                 path, method, *arguments],
                                env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                timeout=HANG_GUARD)
        if result.returncode != 0:
            raise RuntimeError(f"dbus-send {method}: {result.stderr.decode(errors='replace')}")
        return result.stdout.decode(errors="replace")

    def mock_log(self, bus_name):
        """The calls the mock of `bus_name` received, as dbusmock logs them."""
        log = self.folder / "logs" / f"{bus_name}.log"
        return log.read_text(errors="replace") if log.exists() else ""

    # -- the program ---------------------------------------------------------

    def x(self, command):
        """Runs an X client on this display; its output."""
        return subprocess.run(command, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              check=True, timeout=HANG_GUARD).stdout.decode(errors="replace")

    def start_chronel(self, faketime=None, extra_env=None):
        """Starts build/chronel in the start folder.

        `faketime` is libfaketime's FAKETIME: "@2026-12-20 11:54:58" starts the
        clock there and lets it run; without "@" the time stands still. The
        monotonic clock stays real, so the program's timers keep their pace.
        """
        env = dict(self.env)
        if faketime:
            env.update(LD_PRELOAD=FAKETIME_LIBRARY, FAKETIME=faketime, DONT_FAKE_MONOTONIC="1",
                       FAKETIME_DONT_RESET="1")
        env.update(extra_env or {})
        self.assert_private_buses()
        return self._spawn("chronel", [str(BINARY)], env=env, cwd=self.start_folder)

    def _ask_x(self, command):
        return subprocess.run(command, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              timeout=HANG_GUARD).stdout.decode(errors="replace")

    def windows_of(self, process):
        """The visible top-level windows of a process."""
        return self._windows_of_pid(process.pid)

    def windows_of_program(self, process):
        """The visible top-level windows of a process and of those it started
        (the clock's help viewer)."""
        return [window for pid in [process.pid, *started_by(process.pid)] for window in self._windows_of_pid(pid)]

    def _windows_of_pid(self, pid):
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                                env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                timeout=HANG_GUARD)
        return [Window(self, line.strip()) for line in result.stdout.decode().split() if line.strip()]

    def clock_window(self, process):
        """The clock's window: titled "Chronel" and kept off the taskbar."""
        for window in self.windows_of(process):
            if window.name() == "Chronel" and "_NET_WM_STATE_SKIP_TASKBAR" in window.net_wm_state():
                return window
        return None

    def message_windows(self, process):
        """The visible windows of a process but its clock: the clock is a
        utility window. (Its _NET_WM_STATE cannot tell it apart: the window
        manager takes the state away while the clock is hidden for a copy of
        the desktop.)"""
        return [window for window in self.windows_of(process)
                if "_NET_WM_WINDOW_TYPE_UTILITY" not in window.window_types()]

    def wait_for_clock(self, process, timeout=30):
        def shown():
            if process.poll() is not None:
                raise AssertionError(f"chronel ended with {process.returncode} before showing its window")
            return self.clock_window(process)
        try:
            return wait_until(shown, timeout, what="the clock window")
        except AssertionError as error:
            tree = subprocess.run(["xwininfo", "-root", "-tree"], env=self.env, stdout=subprocess.PIPE,
                                  timeout=HANG_GUARD).stdout.decode(errors="replace")
            named = [line for line in tree.splitlines() if "hronel" in line]
            details = [self._ask_x(["xwininfo", "-id", line.split()[0]]) + self._ask_x(["xprop", "-id", line.split()[0]])
                       for line in named]
            helpers = [f"{' '.join(p.args[:1])}: {'running' if p.poll() is None else p.returncode}"
                       for p in self._processes]
            logs = [f"{log.name}: {log.read_text(errors='replace')[-2000:]}"
                    for log in (self.folder / "logs").glob("*.err") if log.stat().st_size]
            raise AssertionError(f"{error}; windows of chronel: {self.windows_of(process)}\n"
                                 + "\n".join(helpers + logs + named + details)) from None

    def wait_for_exit(self, process, timeout=15):
        try:
            return process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"chronel did not end within {timeout} s") from None

    def input(self, command):
        """Runs an input client (xdotool) on the X server itself, whatever
        display the windows are on: under a nested compositor, pointer input
        on the X server is real input to the compositor, which passes it on
        to the windows on its XWayland. Its output."""
        return subprocess.run(command, env={**self.env, "DISPLAY": self.display}, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, check=True, timeout=HANG_GUARD).stdout.decode(errors="replace")

    def pointer(self):
        """Where the pointer is, in screen pixels."""
        fields = dict(field.split(":", 1) for field in self.input(["xdotool", "getmouselocation"]).split())
        return int(fields["x"]), int(fields["y"])

    def click(self, x, y, button=1):
        """Moves the pointer to a screen position and clicks there."""
        self.input(["xdotool", "mousemove", str(x), str(y), "click", str(button)])

    def store(self):
        return read_store(self.config_home)

    def store_file(self):
        return self.config_home / "Chronel32" / "Chronel32.conf"

    def seed_store(self, text):
        """Writes the settings file before the clock starts."""
        self.store_file().parent.mkdir(parents=True, exist_ok=True)
        self.store_file().write_text(text, encoding="utf-8")

    def screenshot(self, name="screen"):
        """The screen as it is now (Xvfb's screen memory, an XWD image)."""
        path = self.folder / f"{name}.xwd"
        shutil.copyfile(self.folder / "screen" / "Xvfb_screen0", path)
        return Screenshot(path)

    def label_size(self, family, points, text):
        """Width and height in pixels of a clock label of that font showing `text`."""
        out = self.x([str(TOOLS / "label_size"), family, str(points), text])
        width, height = out.split()
        return int(width), int(height)

    def kill_x_server(self):
        """Ends the X server at once, as a crash of it would."""
        self._x_server.kill()
        self._x_server.wait(timeout=HANG_GUARD)

    def signal(self, process, number=signal.SIGTERM):
        process.send_signal(number)
