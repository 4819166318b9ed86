"""Wayland compositors as desktops of desktops.py: each runs nested, as a
window that fills the harness's bare Xvfb, and the clock and the tests' other
windows reach it through its XWayland. A screenshot of the Xvfb is what the
compositor shows, and xdotool on the Xvfb is real pointer input to it.

    kind = DESKTOPS[0]                 # a NestedDesktop
    display = kind.start(desktop)      # XWayland's DISPLAY, or DesktopUnavailable
    kind.set_wallpaper(desktop, image) # the compositor's own background

Each compositor runs as an unprivileged user (sway refuses root) with a
runtime folder, settings and a session bus of its own, so nothing of the
machine's own session is read or reached. Root's X clients (the clock, xdotool)
are let in to its XWayland by name.
"""

import json
import os
import re
import shutil
import signal
import stat
import subprocess
import sys
import time
from dataclasses import dataclass, field
from pathlib import Path

from backdrop import coded_wallpaper
from desktop_window import show_desktop_window
from harness import HANG_GUARD, wait_until
from processes import end_processes

# The unprivileged user the compositors run as.
NOBODY = 65534
# A compositor and its XWayland are up within seconds; a loaded machine
# takes longer.
START_TIMEOUT = 60
# How long a compositor is given to end on SIGTERM before it is killed, s.
GRACE = 5


def _desktop_unavailable():
    from desktops import DesktopUnavailable
    return DesktopUnavailable


def _children(pid):
    """The pids of every process below `pid`."""
    found, queue = set(), [pid]
    while queue:
        parent = queue.pop()
        try:
            tasks = os.listdir(f"/proc/{parent}/task")
        except OSError:
            continue
        for task in tasks:
            try:
                children = Path(f"/proc/{parent}/task/{task}/children").read_text().split()
            except OSError:
                continue
            for child in map(int, children):
                if child not in found:
                    found.add(child)
                    queue.append(child)
    return found


def _arguments(pid):
    try:
        return Path(f"/proc/{pid}/cmdline").read_bytes().decode(errors="replace").split("\0")
    except OSError:  # it ended meanwhile
        return []


def xwayland_of(pid):
    """(DISPLAY, XAUTHORITY or None) of the XWayland that the process `pid`
    or one below it serves, once it is there; None before. An XWayland
    started with -displayfd names no display on its command line; the X lock
    file its compositor wrote for it names the compositor's pid."""
    tree = {pid} | _children(pid)
    for child in sorted(tree):
        arguments = _arguments(child)
        if not arguments or not os.path.basename(arguments[0]).startswith("Xwayland"):
            continue
        auth = arguments[arguments.index("-auth") + 1] if "-auth" in arguments[:-1] else None
        named = [a for a in arguments[1:] if re.fullmatch(r":\d+", a)]
        if named:
            return named[0], auth
        locked = _locked_displays(tree)
        if len(locked) == 1:
            return locked[0], auth
    # A compositor that starts XWayland at its first client holds its
    # display's lock file and sockets from the start.
    locked = _locked_displays(tree)
    return (locked[0], None) if len(locked) == 1 else None


def _group_runs(group):
    """Whether a process of the process group `group` still runs (a zombie
    waiting for its parent, this test, counts as ended)."""
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            fields = (entry / "stat").read_text().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[2]) == group and fields[0] != "Z":
            return True
    return False


def _locked_displays(pids):
    displays = []
    for lock in Path("/tmp").glob(".X*-lock"):
        try:
            owner = int(lock.read_text().strip())
        except (OSError, ValueError):
            continue
        if owner in pids:
            displays.append(":" + lock.name[2:-5])
    return sorted(displays)


@dataclass
class NestedDesktop:
    """A Wayland compositor on the Xvfb, with XWayland."""
    name: str
    # The command, given the folder it may keep its files in and the Desktop.
    command: callable
    # Its environment beyond the private folders and the Xvfb's DISPLAY,
    # given the screen size.
    env: callable = lambda size: {}
    workspaces: bool = False
    # Switches the compositor to a second workspace, for one whose workspaces
    # are its own and not EWMH's; given the kind and the Desktop.
    workspace_switch: callable = None
    composited: bool = True
    # The checks of desktop_matrix.py it cannot be made to pass: why, and what was tried.
    refuses: dict = field(default_factory=dict)
    # Readies what the compositor needs at start: the files it reads, in its folder.
    configure: callable = None
    # Puts an image up as the compositor's background.
    wallpaper: callable = None
    _process: subprocess.Popen = None
    # Without XWayland, start() returns the path of the Wayland socket.
    xwayland: bool = True
    # Whether its pointer stands still until the X server's pointer has
    # crossed into its window once (start() makes it cross).
    needs_crossing: bool = False
    _home: Path = None
    _display: str = None
    _auth: str = None

    def start(self, desktop):
        unavailable = _desktop_unavailable()
        home = self._private_folder(desktop)
        arguments = self.command(home, desktop)
        for program in (arguments[0], "Xwayland", "setpriv", "dbus-run-session"):
            if not shutil.which(program):
                raise unavailable(f"{program} is not installed")
        if self.configure:
            self.configure(home, desktop)
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "DISPLAY": desktop.display,
            "HOME": str(home),
            "XDG_RUNTIME_DIR": str(home),
            "XDG_CONFIG_HOME": str(home / "config"),
            "XDG_DATA_HOME": str(home / "data"),
            "XDG_CACHE_HOME": str(home / "cache"),
            "GSETTINGS_BACKEND": "keyfile",
            "NO_AT_BRIDGE": "1",
            "LANG": "C.UTF-8",
            **self.env(desktop.screen_size),
        }
        # A session bus of its own: the harness's belongs to root, and the
        # machine's is never reached.
        self._process = desktop._spawn(
            self.name, ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups",
                        "dbus-run-session", "--", *arguments],
            env=env, cwd=home, start_new_session=True)
        desktop.callback(self.stop, desktop)

        if not self.xwayland:
            socket = self._wayland_socket(desktop, unavailable)
            if self.needs_crossing:
                self._cross_pointer_into(desktop)
            return socket

        def xwayland():
            if self._process.poll() is not None:
                raise unavailable(f"{self.name} ended with {self._process.returncode}: {desktop.log_of(self.name)}")
            return xwayland_of(self._process.pid)
        try:
            self._display, self._auth = wait_until(xwayland, timeout=START_TIMEOUT, what=f"{self.name}'s XWayland")
            wait_until(self._lets_root_in, timeout=START_TIMEOUT, what=f"{self.name}'s XWayland to let root in")
            wait_until(self._manages, timeout=START_TIMEOUT, what=f"{self.name} to manage XWayland's windows")
            if self.needs_crossing:
                self._cross_pointer_into(desktop)
        except AssertionError as error:
            raise unavailable(f"{error}: {desktop.log_of(self.name)}") from None
        return self._display

    @staticmethod
    def _cross_pointer_into(desktop):
        """Once the compositor's window stands under the pointer, puts a
        small window of the X server's own there and takes it away: the
        pointer leaves the compositor's window and enters it again, where it
        stands."""
        server = {**desktop.env, "DISPLAY": desktop.display}
        root = subprocess.run(["xwininfo", "-root"], env=server, stdout=subprocess.PIPE, check=True,
                              timeout=HANG_GUARD).stdout.decode()
        root = int(re.search(r"Window id: (0x[0-9a-f]+)", root).group(1), 16)

        def under_pointer():
            fields = dict(field.split(":", 1) for field in desktop.input(["xdotool", "getmouselocation"]).split())
            return int(fields["window"]) != root
        wait_until(under_pointer, timeout=START_TIMEOUT, what="the compositor's window under the pointer")
        x, y = desktop.pointer()
        probe = desktop._spawn("crossing", ["xlogo", "-geometry", f"8x8+{max(x - 4, 0)}+{max(y - 4, 0)}"], env=server)

        def shown():
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--classname", "^xlogo$"], env=server,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=HANG_GUARD)
            return found.stdout.split()
        wait_until(shown, timeout=START_TIMEOUT, what="a window under the pointer")
        end_processes([probe])

    def _wayland_socket(self, desktop, unavailable):
        def listening():
            if self._process.poll() is not None:
                raise unavailable(f"{self.name} ended with {self._process.returncode}: {desktop.log_of(self.name)}")
            return next((path for path in self._home.glob("wayland-*") if path.is_socket()), None)
        try:
            socket = wait_until(listening, timeout=START_TIMEOUT, what=f"{self.name}'s Wayland socket")
        except AssertionError as error:
            raise unavailable(f"{error}: {desktop.log_of(self.name)}") from None
        return str(socket)

    def stop(self, desktop):
        """Ends the compositor, its XWayland and its bus: all of its process
        group, also what outlives the group's first process (sway, asked to
        end, was seen to stay on once dbus-run-session had gone)."""
        process, self._process = self._process, None
        if process is None:
            return
        for stop_signal, wait in ((signal.SIGTERM, GRACE), (signal.SIGKILL, HANG_GUARD)):
            try:
                os.killpg(process.pid, stop_signal)
            except ProcessLookupError:
                break
            deadline = time.monotonic() + wait
            while time.monotonic() < deadline and _group_runs(process.pid):
                process.poll()
                time.sleep(0.05)
            if not _group_runs(process.pid):
                break
        process.wait(timeout=HANG_GUARD)

    def switch_to_second_workspace(self, desktop):
        self.workspace_switch(self, desktop)

    def set_wallpaper(self, desktop, image):
        """Shows an image of the screen's size as the desktop under the windows."""
        self.wallpaper(self, desktop, Path(image))

    def as_compositor_user(self, command, check=True):
        """Runs an X client as the compositor's user on its XWayland."""
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "DISPLAY": self._display,
               "HOME": str(self._home), "XDG_RUNTIME_DIR": str(self._home)}
        if self._auth:
            env["XAUTHORITY"] = self._auth
        return subprocess.run(["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups", *command],
                              env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=check,
                              timeout=HANG_GUARD)

    def _lets_root_in(self):
        # XWayland admits its own user alone; the tests' X clients run as root.
        return self.as_compositor_user(["xhost", "+si:localuser:root"], check=False).returncode == 0

    def _manages(self):
        root = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env={"DISPLAY": self._display},
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=HANG_GUARD)
        return b"window id" in root.stdout

    def _private_folder(self, desktop):
        # The compositor's user must reach its folder through the test's.
        mode = desktop.folder.stat().st_mode
        desktop.folder.chmod(stat.S_IMODE(mode) | stat.S_IXOTH)
        home = desktop.folder / self.name
        for folder in (home, home / "config", home / "data", home / "cache"):
            folder.mkdir(mode=0o700, exist_ok=True)
            os.chown(folder, NOBODY, NOBODY)
        self._home = home
        return home


def _write(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text)
    os.chown(path, NOBODY, NOBODY)


def _png_in(home, image):
    """The image as a PNG in the compositor's folder, which it can read."""
    png = home / "wallpaper.png"
    subprocess.run(["convert", str(image), str(png)], check=True, timeout=HANG_GUARD)
    os.chown(png, NOBODY, NOBODY)
    return png


# -- sway --------------------------------------------------------------------

def _sway_command(home, desktop):
    return ["sway", "--config", str(home / "sway.conf")]


def _sway_configure(home, desktop):
    width, height = desktop.screen_size
    # XWayland from the start, not at the first X client, so that its
    # display is known before the clock starts.
    # The tests' windows float where they ask to be, as on the other
    # desktops: tiled, each would cover the whole screen.
    _write(home / "sway.conf", f"xwayland force\noutput * resolution {width}x{height} bg #000000 solid_color\n"
           "for_window [class=\".*\"] floating enable\n")


def _sway_configure_without_xwayland(home, desktop):
    width, height = desktop.screen_size
    _write(home / "sway.conf", f"xwayland disable\noutput * resolution {width}x{height} bg #000000 solid_color\n")


def _sway_env(size):
    return {"WLR_BACKENDS": "x11", "WLR_RENDERER": "pixman", "WLR_LIBINPUT_NO_DEVICES": "1"}


def _swaymsg(nested, *arguments):
    """What sway answers to a message on its IPC socket, as its user."""
    socket = next(nested._home.glob("sway-ipc.*.sock"))
    return subprocess.run(["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups", "swaymsg", "-s",
                           str(socket), *arguments],
                          check=True, stdout=subprocess.PIPE, timeout=HANG_GUARD).stdout


def _sway_wallpaper(nested, desktop, image):
    _swaymsg(nested, "output", "*", "bg", str(_png_in(nested._home, image)), "center")
    _wait_for_background(desktop, image)


def _sway_second_workspace(nested, desktop):
    _swaymsg(nested, "workspace", "2")
    focused = lambda: any(space["focused"] and space["name"] == "2"
                          for space in json.loads(_swaymsg(nested, "-t", "get_workspaces", "-r")))
    wait_until(focused, timeout=START_TIMEOUT, what="sway's second workspace")


# -- weston ------------------------------------------------------------------

def _weston_command(home, desktop):
    width, height = desktop.screen_size
    return ["weston", "--backend=x11-backend.so", f"--width={width}", f"--height={height}",
            f"--config={home / 'weston.ini'}", "--socket=wayland-weston"]


def _weston_configure_without_xwayland(home, desktop):
    _write(home / "weston.ini", "[core]\nxwayland=false\nidle-time=0\n[shell]\npanel-position=none\n"
           "locking=false\nbackground-color=0xff000000\n")


def _weston_configure(home, desktop):
    # Weston reads its background once, at start (its shell client, ended to
    # read it again, ends weston): it shows the coded wallpaper of the
    # desktop checks from the start.
    png = _png_in(home, coded_wallpaper(desktop.folder, desktop.screen_size))
    _write(home / "weston.ini", "[core]\nxwayland=true\nidle-time=0\n[shell]\npanel-position=none\n"
           f"locking=false\nbackground-image={png}\nbackground-type=centered\nnum-workspaces=2\n")


def _weston_second_workspace(nested, desktop):
    # Weston's binding for its second workspace; it says nothing of the switch.
    desktop.input(["xdotool", "key", "super+F2"])


def _weston_wallpaper(nested, desktop, image):
    _wait_for_background(desktop, image)


# -- KWin ----------------------------------------------------------------------

def _kwin_command(home, desktop):
    # Debian's kwin_wayland carries the file capability cap_sys_resource,
    # which a container without it in its bounding set refuses to execute; a
    # plain copy carries none. KWin knows itself by its name.
    binary = home / "bin" / "kwin_wayland"
    if not binary.exists() and shutil.which("kwin_wayland"):
        binary.parent.mkdir(mode=0o755)
        shutil.copy(shutil.which("kwin_wayland"), binary)
    width, height = desktop.screen_size
    return [str(binary) if binary.exists() else "kwin_wayland", "--x11-display", desktop.display,
            "--xwayland", "--socket", "wayland-kwin", "--width", str(width), "--height", str(height)]


def _kwin_configure(home, desktop):
    # Two virtual desktops, and no screen edge or effect that moves windows.
    _write(home / "config" / "kwinrc", "[Desktops]\nNumber=2\nRows=1\n[Compositing]\nEnabled=true\n")


# -- mutter --------------------------------------------------------------------

def _mutter_command(home, desktop):
    return ["mutter", "--nested", "--wayland", "--wayland-display=wayland-mutter"]


# Nested, mutter takes an XWayland window whose id equals that of its own
# window on the Xvfb for one of its own, and never manages it (mutter 43
# compares the two servers' ids). A client's ids follow from its slot among
# a server's clients: the clock, the first client of XWayland, with Qt's
# shared memory off, got the very id of mutter's window on the Xvfb.
# Connections held open on the Xvfb before mutter starts put mutter in a
# slot no XWayland client of a test reaches.
HELD_SLOTS = 16
HOLD_SLOTS = r"""
import ctypes, sys, time
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
held = [x.XOpenDisplay(None) for _ in range(int(sys.argv[1]))]
print("held" if all(held) else "refused", flush=True)
while True:
    time.sleep(3600)
"""


def _mutter_configure(home, desktop):
    holder = desktop._spawn("held-x-slots", [sys.executable, "-c", HOLD_SLOTS, str(HELD_SLOTS)],
                            stdout=subprocess.PIPE)
    if holder.stdout.readline().strip() != b"held":
        raise _desktop_unavailable()(f"the Xvfb took no {HELD_SLOTS} more clients: {desktop.log_of('held-x-slots')}")


def _mutter_env(size):
    # The size of the nested output; the window is 800x600 otherwise.
    return {"MUTTER_DEBUG_DUMMY_MODE_SPECS": "%dx%d" % size}


def _desktop_window_wallpaper(nested, desktop, image):
    """The image in a desktop window over the whole screen, as a
    desktop-icons program puts up: the compositor alone draws none. Its type
    is there before its map: KWin, given the type after the map, was seen to
    keep the window with the normal ones, above the clock."""
    show_desktop_window(desktop, image, {**desktop.env, "DISPLAY": nested._display})
    _wait_for_background(desktop, image)


def _wait_for_background(desktop, image):
    """Waits until the Xvfb shows the image's middle pixel row as it is."""
    width, height = desktop.screen_size
    header_and_pixels = Path(image).read_bytes()
    pixels = header_and_pixels[len(header_and_pixels) - width * height * 3:]

    def shows():
        shot = desktop.screenshot()
        y = height // 2
        return all(shot.pixel(x, y) == tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3])
                   for x in range(0, width, 37))
    wait_until(shows, timeout=START_TIMEOUT, what="the wallpaper on the compositor's screen")


# What sway and weston refuse. Both draw XWayland's override-redirect windows
# above every window of their own; managed, sway floated the clock above its
# tiled windows and centred it, and weston framed it and drew a shadow around
# it. No X11 request puts an X window below their own. The focus half of the
# check goes with it: on weston xdotool cannot read the focus either.
BELOW = "test_the_clock_stays_below_a_window_over_it_and_takes_no_focus"
DRAG = "test_the_clock_stands_where_it_is_stored_and_saves_where_a_drag_put_it"
DIALOG = "test_a_dialog_of_the_clock_comes_up_above_the_window_under_it"
SWAY_REFUSES = {
    BELOW: "it draws X11 override-redirect windows above its own, and floats a managed one above them",
    # An X11 pointer grab on the press changed nothing: sway passes it no
    # event once the pointer is off the window, not even the release. The
    # clock follows from the first motion there, so a drag of small steps
    # moves it all the way (the matrix's check of such a drag runs there).
    DRAG: "its seat sends no motion when the pointer's place on the window repeats, as it does after each move of "
          "the clock when two motions are alike: the clock hears every second of the check's 12x8-pixel steps, and "
          "the pointer leaves the 24-pixel clock; managed, it centres the clock",
}
WESTON_REFUSES = {
    BELOW: "it draws X11 override-redirect windows above its own, and frames a managed one with a shadow",
}

# Weston and sway alone, for a Wayland session without XWayland, each on a
# black background.
WESTON_WITHOUT_XWAYLAND = NestedDesktop("weston-native", _weston_command,
                                        configure=_weston_configure_without_xwayland, xwayland=False,
                                        needs_crossing=True)
SWAY_WITHOUT_XWAYLAND = NestedDesktop("sway-native", _sway_command, configure=_sway_configure_without_xwayland,
                                      env=_sway_env, xwayland=False)

DESKTOPS = [
    NestedDesktop("kwin_wayland", _kwin_command, configure=_kwin_configure, workspaces=True,
                  wallpaper=_desktop_window_wallpaper),
    NestedDesktop("mutter", _mutter_command, env=_mutter_env, configure=_mutter_configure, workspaces=True,
                  wallpaper=_desktop_window_wallpaper),
    NestedDesktop("sway", _sway_command, configure=_sway_configure, env=_sway_env, workspaces=True,
                  workspace_switch=_sway_second_workspace, wallpaper=_sway_wallpaper, refuses=SWAY_REFUSES),
    # Weston's X11 backend, mapped under the pointer, was seen to take no
    # pointer input for its whole run in about one start of three (its own
    # cursor stays at 0, 0, no window of its clients hears of it); entered
    # by the pointer after its map, it took it every time.
    NestedDesktop("weston", _weston_command, configure=_weston_configure, workspaces=True,
                  workspace_switch=_weston_second_workspace, wallpaper=_weston_wallpaper, refuses=WESTON_REFUSES,
                  needs_crossing=True),
]
