"""A private desktop for the menu and gesture tests: an X server with openbox,
two private D-Bus buses (a "system" bus with a mocked logind, a session bus
that may carry a mocked GNOME session manager), temporary home, config and
runtime folders, and the real chronel binary started in a folder of its own
that holds the help file.

    with MenuDesktop(gnome=True) as desktop:
        desktop.assert_private_buses()    # before anything can reach them
        clock = desktop.start_clock()
        desktop.click(clock.center, button=1, keys=["shift"])
        desktop.wait_for_call(desktop.gnome_log, "Shutdown")

Nothing here meets the machine's own buses: the addresses given to the
program are sockets in the desktop's folder, and assert_private_buses proves
that the mocks answer there before a test sends a gesture.
"""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
from dataclasses import dataclass
from pathlib import Path

SOURCE = Path(os.environ.get("CHRONEL_SOURCE_DIR", Path(__file__).resolve().parents[2]))
BINARY = Path(os.environ.get("CHRONEL_BINARY", SOURCE / "build" / "chronel"))
# dbusmock lives in Debian's Python, whichever Python runs the tests.
SYSTEM_PYTHON = "/usr/bin/python3"
REAL_SYSTEM_BUS_SOCKETS = ("/run/dbus/system_bus_socket", "/var/run/dbus/system_bus_socket")
SCREEN = (1024, 768)
TIMEOUT = 20  # seconds: a bound on every wait, never a pause of its own


def wait_until(condition, timeout=TIMEOUT, step=0.05, what="condition"):
    """Polls `condition` until it returns something true; fails after `timeout`."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(step)


@dataclass
class Geometry:
    x: int
    y: int
    width: int
    height: int

    @property
    def center(self):
        return (self.x + self.width // 2, self.y + self.height // 2)


class MenuDesktop:
    def __init__(self, gnome=False, session_id="c7"):
        self.gnome = gnome
        self.session_id = session_id
        self.folder = None
        self.display = None
        self.processes = []
        self.clock = None

    # ---- set-up and tear-down -------------------------------------------------

    def __enter__(self):
        self.folder = Path(tempfile.mkdtemp(prefix="chronel-menu-"))
        try:
            for name in ("home", "config", "app"):
                (self.folder / name).mkdir()
            (self.folder / "runtime").mkdir(mode=0o700)
            self._start_x()
            self.system_bus = self._start_bus("system.sock")
            self.session_bus = self._start_bus("session.sock")
            self.logind_log = self.folder / "logind.log"
            self._spawn([SYSTEM_PYTHON, "-m", "dbusmock", "--system", "-t", "logind", "-l", str(self.logind_log)],
                        env={**self._bus_env(), "DBUS_SYSTEM_BUS_ADDRESS": self.system_bus})
            self._wait_for_name(self.system_bus, "org.freedesktop.login1")
            self.gnome_log = self.folder / "gnome.log"
            if self.gnome:
                self._start_gnome_session_manager()
            shutil.copy(SOURCE / "resources" / "chronel.hlp", self.folder / "app" / "chronel.hlp")
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
            if process.stdout:
                process.stdout.close()
        self.processes.clear()
        if self.folder:
            shutil.rmtree(self.folder, ignore_errors=True)
        return False

    def _spawn(self, command, env=None, cwd=None, stdout=subprocess.DEVNULL):
        process = subprocess.Popen(command, env=env or self._bus_env(), cwd=cwd, stdout=stdout,
                                   stderr=subprocess.DEVNULL, start_new_session=True)
        self.processes.append(process)
        return process

    def _start_x(self):
        reader, writer = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(writer), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24",
                                 "-nolisten", "tcp", "-noreset"], pass_fds=(writer,),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        self.processes.append(xvfb)
        os.close(writer)
        with os.fdopen(reader) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise AssertionError("Xvfb did not start")
        self.display = ":" + number
        self._spawn(["openbox", "--sm-disable"], env=self._x_env())
        wait_until(lambda: "window id" in self._run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]),
                   what="openbox")
        self._wait_until_openbox_manages()

    def _wait_until_openbox_manages(self, attempts=10):
        """Openbox is ready once it frames a probe window. One mapped in its
        first moments can go unmanaged for good (seen under load), so the
        probe is made again until one is framed."""
        clients = lambda: "0x" in self._run(["xprop", "-root", "_NET_CLIENT_LIST"])
        for _ in range(attempts):
            probe = subprocess.Popen(["xlogo", "-geometry", "20x20+0+0"], env=self._x_env(),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                managed = wait_until(clients, timeout=2, what="openbox to frame a window")
            except AssertionError:
                managed = False
            finally:
                probe.kill()
                probe.wait(timeout=TIMEOUT)
            if managed:
                wait_until(lambda: not clients(), what="the probe window to go")
                return
        raise AssertionError("openbox manages no window")

    def _start_bus(self, socket_name):
        socket = self.folder / socket_name
        bus = self._spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1",
                           f"--address=unix:path={socket}"], env=self._x_env(), stdout=subprocess.PIPE)
        address = bus.stdout.readline().decode().strip()
        if not address.startswith(f"unix:path={socket}"):
            raise AssertionError(f"private bus did not start: {address!r}")
        return address

    def _start_gnome_session_manager(self):
        name = "org.gnome.SessionManager"
        self._spawn([SYSTEM_PYTHON, "-m", "dbusmock", "--session", name, "/org/gnome/SessionManager", name,
                     "-l", str(self.gnome_log)], env={**self._bus_env(), "DBUS_SESSION_BUS_ADDRESS": self.session_bus})
        self._wait_for_name(self.session_bus, name)
        for method, signature in (("Shutdown", ""), ("Logout", "u")):
            self._dbus_send(self.session_bus, name, "/org/gnome/SessionManager", "org.freedesktop.DBus.Mock.AddMethod",
                            f"string:{name}", f"string:{method}", f"string:{signature}", "string:", "string:")

    # ---- environment ----------------------------------------------------------

    def _x_env(self):
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("DBUS_", "XDG_", "PULSE_", "QT_", "DISPLAY", "WAYLAND_"))}
        env.update(HOME=str(self.folder / "home"), XDG_RUNTIME_DIR=str(self.folder / "runtime"),
                   XDG_CONFIG_HOME=str(self.folder / "config"), LC_ALL="C.UTF-8")
        if self.display:
            env["DISPLAY"] = self.display
        return env

    def _bus_env(self):
        env = self._x_env()
        env.update(DBUS_SYSTEM_BUS_ADDRESS=getattr(self, "system_bus", "unix:path=/nonexistent"),
                   DBUS_SESSION_BUS_ADDRESS=getattr(self, "session_bus", "unix:path=/nonexistent"))
        return env

    def clock_env(self):
        """The environment the clock runs in: this desktop's display and buses only."""
        env = self._bus_env()
        env.update(QT_QPA_PLATFORM="xcb", XDG_SESSION_ID=self.session_id,
                   PULSE_SERVER=f"unix:{self.folder / 'no-pulse'}")
        return env

    # ---- D-Bus ----------------------------------------------------------------

    def _run(self, command, env=None):
        result = subprocess.run(command, env=env or self._x_env(), stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, timeout=TIMEOUT)
        return result.stdout.decode(errors="replace")

    def _dbus_send(self, address, destination, path, method, *arguments):
        return self._run(["dbus-send", f"--bus={address}", "--print-reply", f"--dest={destination}", path, method,
                          *arguments])

    def _has_owner(self, address, name):
        reply = self._dbus_send(address, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                "org.freedesktop.DBus.NameHasOwner", f"string:{name}")
        return "boolean true" in reply

    def _wait_for_name(self, address, name):
        wait_until(lambda: self._has_owner(address, name), what=f"{name} on {address}")

    def assert_private_buses(self):
        """Proves, before any gesture, that the clock can only reach the mocks."""
        env = self.clock_env()
        for variable in ("DBUS_SYSTEM_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS"):
            address = env[variable]
            path = Path(address.split(",")[0].removeprefix("unix:path="))
            if path.parent != self.folder or not path.is_socket():
                raise AssertionError(f"{variable} is not this desktop's bus: {address}")
            if any(real in address for real in REAL_SYSTEM_BUS_SOCKETS):
                raise AssertionError(f"{variable} names the real system bus")
        if not self._has_owner(env["DBUS_SYSTEM_BUS_ADDRESS"], "org.freedesktop.login1"):
            raise AssertionError("the mocked logind does not answer on the private system bus")
        if self._has_owner(env["DBUS_SESSION_BUS_ADDRESS"], "org.gnome.SessionManager") != self.gnome:
            raise AssertionError("the private session bus does not hold the expected session manager")

    def calls(self, log):
        """The method calls a mock has logged, e.g. ['PowerOff True']."""
        if not log.exists():
            return []
        return [line.split(" ", 1)[1] for line in log.read_text().splitlines() if " " in line]

    def wait_for_call(self, log, call, timeout=TIMEOUT):
        return wait_until(lambda: call in self.calls(log), timeout=timeout, what=f"{call} in {log.name}")

    # ---- the clock ------------------------------------------------------------

    @property
    def store(self):
        return self.folder / "config" / "Chronel32" / "Chronel32.conf"

    def start_clock(self):
        """Starts chronel in its own folder and waits for its window."""
        self.clock = self._spawn([str(BINARY)], env=self.clock_env(), cwd=self.folder / "app")
        self.clock_window = wait_until(lambda: self._clock_window(), what="the clock window")
        wait_until(self.store.exists, what="the settings written at start-up")
        return self.geometry(self.clock_window)

    def _clock_window(self):
        for window in self.windows(name="^Chronel$"):
            return window
        return None

    def wait_for_clock_exit(self):
        try:
            wait_until(lambda: self.clock.poll() is not None, what="the clock to end")
        except AssertionError:
            self.screenshot("clock-still-running")
            raise
        return self.clock.returncode

    def screenshot(self, name):
        """Keeps the screen for a failure's report, when CHRONEL_E2E_SHOTS names a folder."""
        folder = os.environ.get("CHRONEL_E2E_SHOTS")
        if folder:
            self._run(["import", "-window", "root", str(Path(folder) / f"{name}-{os.getpid()}.png")])

    def clock_running(self):
        return self.clock is not None and self.clock.poll() is None

    # ---- X --------------------------------------------------------------------

    def xdotool(self, *arguments):
        return self._run(["xdotool", *map(str, arguments)])

    def windows(self, name=None, pid=None):
        arguments = ["search", "--onlyvisible"]
        if pid is not None:
            arguments += ["--pid", pid]
        arguments += ["--name", name or ""]
        return [int(line) for line in self.xdotool(*arguments).split()]

    def focused_window(self):
        reply = self.xdotool("getwindowfocus").strip()
        return int(reply) if reply.isdigit() else None

    def geometry(self, window):
        """The client area of a window on the screen, in pixels."""
        info = self._run(["xwininfo", "-id", str(window)])
        field = lambda label: int(re.search(rf"{label}:\s+(-?\d+)", info).group(1))
        return Geometry(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
                        field("Height"))

    def frame_extents(self, window):
        """left, right, top, bottom of the window manager's frame, in pixels."""
        reply = self._run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"])
        numbers = re.findall(r"\d+", reply.split("=", 1)[-1]) if "=" in reply else []
        return tuple(map(int, numbers)) if len(numbers) == 4 else None

    def popup_menus(self):
        """The clock's visible popup windows: its own, unframed by the window manager."""
        return [window for window in self.windows(pid=self.clock.pid)
                if window != self.clock_window
                and "Override Redirect State: yes" in self._run(["xwininfo", "-id", str(window)])]

    def open_menu(self, at, attempts=3):
        """Right-clicks at a screen point and waits for the popup menu.

        A click that comes while the clock is hidden to copy the desktop under
        it (after any release) reaches the desktop instead and opens nothing:
        then it is made again."""
        before = set(self.popup_menus())
        for _ in range(attempts):
            wait_until(lambda: self.clock_window in self.windows(name="^Chronel$"), what="the clock on the screen")
            self.xdotool("mousemove", *at, "click", "3")
            try:
                return wait_until(lambda: [w for w in self.popup_menus() if w not in before], timeout=5,
                                  what="the popup menu")[0]
            except AssertionError:
                continue
        raise AssertionError(f"no popup menu opened at {at}")

    def choose(self, downs):
        """Picks a menu item with the keyboard: `downs` times Down (from the top),
        or, when negative, that many times Up (from the bottom); then Enter."""
        key = "Down" if downs > 0 else "Up"
        for _ in range(abs(downs)):
            self.xdotool("key", key)
        self.xdotool("key", "Return")
