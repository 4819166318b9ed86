"""The desktops the clock is tried on: Debian's window managers and
compositing managers, each started on a bare screen of the harness.

    with Desktop(window_manager=False) as desktop:
        kind = DESKTOPS["openbox-picom"]
        display = kind.start(desktop)   # or raises DesktopUnavailable(reason)
        clock = desktop.start_chronel(extra_env={"DISPLAY": display})
        ...
        kind.stop(desktop)              # or leave it to the Desktop's end

A desktop kind is any object with these attributes:

- `name`: a short name without spaces; it names the CTest test
  (e2e/desktop/<name>).
- `workspaces`: whether the desktop has workspaces to switch between.
- `start(desktop)`: starts the window manager (and compositor) on the
  harness Desktop's X server, started with `window_manager=False`, and
  returns once it manages the screen. It returns the DISPLAY that the clock
  and the tests' other windows use: the Xvfb's own for an X11 window
  manager, its XWayland's for a nested Wayland compositor. Pointer input
  (xdotool) and screenshots stay on the Xvfb's display. It raises
  `DesktopUnavailable(reason)` when the desktop cannot run on this machine
  (not installed, refused to start); the matrix reports it as skipped.
- `stop(desktop)`: ends what `start` started. The Desktop also ends every
  process it started when it is left.
- `composited`: whether a compositing manager draws the screen.
- `no_monitors`: empty, or why the desktop ignores the monitors the tests
  make of one screen (xrandr --setmonitor); the monitor check is then
  skipped with that reason.
- `refuses`: optional; the checks (test names of desktop_matrix.py) the
  desktop cannot be made to pass, each with why and what was tried; the
  matrix reports each as skipped with that reason and runs the others.

A module `nested_desktops.py` beside this one may add kinds: its list
`DESKTOPS` joins the registry, after these.
"""

import shutil
from pathlib import Path
from dataclasses import dataclass, field

from harness import wait_until
from processes import end_processes

# Desktops take their settings from the Desktop's private folder, never the
# machine's: GLib's settings go into a key file there.
PRIVATE_SETTINGS = {"GSETTINGS_BACKEND": "keyfile", "NO_AT_BRIDGE": "1"}


class DesktopUnavailable(Exception):
    """The desktop cannot run on this machine; the text says why."""


@dataclass
class X11Desktop:
    """A window manager on the Xvfb, with a compositing manager of its own or
    beside it."""
    name: str
    window_manager: list
    compositor: object = None  # its command, or a function of the Desktop that gives it
    workspaces: bool = True
    composited: bool = False
    # Why the desktop cannot show monitors made with xrandr --setmonitor, if it cannot.
    no_monitors: str = ""
    # Settings the window manager reads at start: (gsettings schema, key, value).
    gsettings: tuple = ()
    environment: dict = field(default_factory=dict)
    # The checks it cannot be made to pass: why, and what was tried.
    refuses: dict = field(default_factory=dict)
    _processes: list = field(default_factory=list)

    def start(self, desktop):
        compositor = self.compositor(desktop) if callable(self.compositor) else self.compositor
        for command in (self.window_manager, compositor):
            if command and not shutil.which(command[0]):
                raise DesktopUnavailable(f"{command[0]} is not installed")
            missing = [part for part in command or () if part.startswith("/") and not Path(part).exists()]
            if missing:
                raise DesktopUnavailable(f"{command[0]} lacks {missing[0]}")
        env = {**desktop.env, **PRIVATE_SETTINGS, **self.environment}
        for schema, key, value in self.gsettings:
            desktop.x(["env", *(f"{k}={v}" for k, v in PRIVATE_SETTINGS.items()), "gsettings", "set", schema,
                       key, value])
        try:
            self._processes.append(desktop.start_window_manager(self.window_manager[0], self.window_manager,
                                                                env=env, timeout=30))
        except (RuntimeError, AssertionError) as error:
            raise DesktopUnavailable(f"{self.window_manager[0]} did not start: {error}") from None
        # A window manager that composites by itself owns _NET_WM_CM_S0 soon after it starts.
        if compositor:
            self._processes.append(desktop.start_compositor(compositor))
        elif self.composited:
            try:
                wait_until(desktop.compositor_runs, timeout=30, what=f"{self.name} to composite the screen")
            except AssertionError as error:
                raise DesktopUnavailable(f"{error}: {desktop.log_of(self.window_manager[0])}") from None
        return desktop.display

    def stop(self, desktop):
        end_processes(reversed(self._processes))
        self._processes.clear()


PICOM_SAMPLE = Path("/usr/share/doc/picom/examples/picom.sample.conf")


def debian_picom(desktop):
    """picom with the configuration Debian ships as its sample: shadows,
    fading, inactive windows dimmed. Only its vsync is off: Xvfb has no
    vertical blank to wait for, and picom then fails to start now and then."""
    if not PICOM_SAMPLE.exists():
        return ["picom", "--config", str(PICOM_SAMPLE)]
    config = desktop.folder / "picom.conf"
    config.write_text(PICOM_SAMPLE.read_text().replace("vsync = true;", "vsync = false;"))
    return ["picom", "--config", str(config)]


# xfwm4 takes its monitors from GTK 3, which leaves out a RandR monitor
# without an output: it asks each monitor's first output for its state.
# Xvfb has one output and one CRTC (xrandr --verbose), which the primary
# monitor holds, and makes no more; Xinerama, which would show both, turns
# RandR's monitors off.
XFWM4_MONITORS = ("xfwm4 knows only the monitor of xrandr --setmonitor that holds Xvfb's one output: GTK 3 leaves out "
                  "a monitor without one, and xfwm4 keeps windows on the others (a clock stored at 1400, 200 of the "
                  "right monitor stands at 863, 200 from its start)")


def _kinds():
    kinds = [
        X11Desktop("openbox", ["openbox", "--sm-disable"]),
        X11Desktop("openbox-picom", ["openbox", "--sm-disable"], compositor=debian_picom, composited=True),
        # xcompmgr as it starts without options: no shadows. With -c it draws
        # one around every window but docks (-C), whatever the window asks.
        X11Desktop("openbox-xcompmgr", ["openbox", "--sm-disable"], compositor=["xcompmgr"], composited=True),
        X11Desktop("xfwm4", ["xfwm4", "--compositor=on", "--sm-client-disable"], composited=True,
                   no_monitors=XFWM4_MONITORS),
        X11Desktop("kwin_x11", ["kwin_x11", "--replace"], composited=True, refuses={
            "test_a_top_panel_of_the_other_monitor_leaves_a_first_start_where_it_is":
                "it moves a window at 5, 5 of the left monitor down to 5, 40 itself when the panel lies on the right "
                "one (its _NET_WORKAREA: 0, 40, 2048, 728), also the clock built before this check, which leaves "
                "it at 5, 5"}),
        X11Desktop("mutter_x11", ["mutter", "--x11", "--replace", "--sm-disable"], composited=True),
    ]
    try:
        from nested_desktops import DESKTOPS as nested
    except ImportError:
        nested = []
    registry = {kind.name: kind for kind in kinds + list(nested)}
    if len(registry) != len(kinds) + len(nested):
        raise ValueError("two desktops share a name")
    return registry


DESKTOPS = _kinds()


if __name__ == "__main__":
    # CMake reads the names to make one test of each.
    print(";".join(DESKTOPS))
