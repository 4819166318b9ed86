"""What the menu and gesture tests need beyond the harness's Desktop: the
popup menu found and worked with the keyboard, the clock's text, a window's
client area and the frame openbox puts around it, and the calls a mock logged.

    with Desktop(gnome_session=True) as desktop:
        clock = start_clock(desktop)
        open_menu(desktop, clock, clock.text)
        choose(desktop, END)
"""

import re
import subprocess
import time
from dataclasses import dataclass

from harness import TWIPS_PER_PIXEL, wait_until

# Menu items counted from the top (Down presses) or from the bottom (Up presses).
SETTINGS = 1
ADJUST = 2
ALARM = 3
VERSION = 4
HELP = 5
END = -1

# A bound on every wait, never a pause of its own.
TIMEOUT = 20
# The logind session the clock is told it runs in.
SESSION_ID = "c7"

# The centre of "秒を表示" in the settings dialog's client area, twips.
SECONDS_BOX = (252 + 120, 2808 + 120)


@dataclass
class Geometry:
    x: int
    y: int
    width: int
    height: int


@dataclass
class Clock:
    process: subprocess.Popen
    window: object  # the harness's Window
    geometry: Geometry

    @property
    def text(self):
        """A point on the clock text, near its left end."""
        return (self.geometry.x + 10, self.geometry.y + self.geometry.height // 2)


def start_clock(desktop):
    """Starts chronel in its logind session and waits for its window."""
    process = desktop.start_chronel(extra_env={"XDG_SESSION_ID": SESSION_ID})
    window = desktop.wait_for_clock(process, timeout=TIMEOUT)
    wait_until(desktop.store_file().exists, timeout=TIMEOUT, what="the settings written at start-up")
    return Clock(process, window, client_geometry(desktop, window.id))


def clock_shown(desktop, clock):
    return any(window.id == clock.window.id for window in desktop.windows_of(clock.process))


def client_geometry(desktop, window_id):
    """A window's client area on the screen, in pixels."""
    info = desktop.x(["xwininfo", "-id", str(window_id)])
    field = lambda label: int(re.search(rf"{label}:\s+(-?\d+)", info).group(1))
    return Geometry(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
                    field("Height"))


def frame_extents(desktop, window_id):
    """left, right, top, bottom of the window manager's frame, in pixels, once set."""
    reply = desktop.x(["xprop", "-id", str(window_id), "_NET_FRAME_EXTENTS"])
    numbers = re.findall(r"\d+", reply.split("=", 1)[1]) if "=" in reply else []
    return tuple(map(int, numbers)) if len(numbers) == 4 else None


def outer_frame(desktop, window_id):
    """A window's outer frame on the screen, title bar included, in pixels,
    once the window manager has framed it."""
    left, right, top, bottom = wait_until(lambda: frame_extents(desktop, window_id), timeout=TIMEOUT,
                                          what="the window's frame")
    client = client_geometry(desktop, window_id)
    return Geometry(client.x - left, client.y - top, client.width + left + right, client.height + top + bottom)


def windows_named(desktop, clock, pattern):
    """The clock's windows and its help viewer's whose titles match."""
    return [window for window in desktop.windows_of_program(clock.process) if re.fullmatch(pattern, window.name())]


def focused_window(desktop):
    """The id of the window with the focus, or None: no window has it, or
    xdotool cannot tell (weston's XWayland, now and then, for a moment after
    a window is mapped)."""
    try:
        reply = desktop.x(["xdotool", "getwindowfocus"]).strip()
    except subprocess.CalledProcessError:
        return None
    return reply if reply.isdigit() else None


def popup_menus(desktop, clock):
    """The clock's visible popups: its own windows that the window manager does not frame."""
    return [window.id for window in desktop.windows_of(clock.process)
            if window.id != clock.window.id
            and "Override Redirect State: yes" in desktop.x(["xwininfo", "-id", window.id])]


def open_menu(desktop, clock, at, attempts=3):
    """Right-clicks at a screen point and waits for the popup menu.

    Every release hides the clock for a moment to copy the desktop under it;
    a click in that moment reaches the desktop and opens nothing, and is
    then made again."""
    before = set(popup_menus(desktop, clock))
    for _ in range(attempts):
        wait_until(lambda: clock_shown(desktop, clock), timeout=TIMEOUT, what="the clock on the screen")
        desktop.click(*at, button=3)
        try:
            return wait_until(lambda: [w for w in popup_menus(desktop, clock) if w not in before], timeout=5,
                              what="the popup menu")[0]
        except AssertionError:
            continue
    raise AssertionError(f"no popup menu opened at {at}")


def choose(desktop, item):
    """Picks a menu item with the keyboard: `item` times Down from the top, or,
    when negative, that many times Up from the bottom; then Enter."""
    key = "Down" if item > 0 else "Up"
    desktop.x(["xdotool", *(["key", key] * abs(item)), "key", "Return"])


def drag(desktop, start, offset, steps=10, release=True):
    """Drags with the left button from a screen point by `offset` pixels, in
    steps of one motion event each; the button stays down without `release`."""
    desktop.input(["xdotool", "mousemove", *map(str, start), "mousedown", "1"])
    move_held(desktop, start, offset, steps)
    if release:
        desktop.input(["xdotool", "mouseup", "1"])


def move_held(desktop, start, offset, steps):
    """Moves the pointer from a screen point by `offset` pixels in steps of one
    motion event each, whatever buttons are held."""
    (x, y), (dx, dy) = start, offset
    for step in range(1, steps + 1):
        to = (x + round(step * dx / steps), y + round(step * dy / steps))
        desktop.input(["xdotool", "mousemove", *map(str, to)])
        # The next move waits until this one is on the screen, and a little
        # longer, so that the clock does not receive several at once and
        # merge them.
        wait_until(lambda: desktop.input(["xdotool", "getmouselocation"]).startswith(f"x:{to[0]} y:{to[1]} "),
                   timeout=TIMEOUT, what="the pointer")
        time.sleep(0.03)


def settings_dialog(desktop, process):
    """The clock's visible window titled "機能設定", or None."""
    return next((window for window in desktop.windows_of(process) if window.name() == "機能設定"), None)


def turn_on_seconds(desktop, process, at):
    """Right-clicks the clock text at a screen point, opens the settings
    dialog, checks "秒を表示" and confirms with OK (Enter)."""
    desktop.click(*at, button=3)
    wait_until(lambda: len(desktop.windows_of(process)) > 1, timeout=TIMEOUT, what="the popup menu")
    desktop.x(["xdotool", "key", "--delay", "60", *(["Down"] * SETTINGS), "Return"])
    dialog = wait_until(lambda: settings_dialog(desktop, process), timeout=TIMEOUT, what="the settings dialog")
    client = client_geometry(desktop, dialog.id)
    desktop.click(client.x + SECONDS_BOX[0] // TWIPS_PER_PIXEL, client.y + SECONDS_BOX[1] // TWIPS_PER_PIXEL)
    desktop.x(["xdotool", "key", "Return"])
    wait_until(lambda: not settings_dialog(desktop, process), timeout=TIMEOUT, what="OK to close the dialog")


def calls(desktop, bus_name):
    """The calls a mock logged, e.g. ['PowerOff True', 'TerminateSession "c7"']."""
    return [line.split(" ", 1)[1] for line in desktop.mock_log(bus_name).splitlines() if " " in line]


def wait_for_call(desktop, bus_name, call, timeout=TIMEOUT):
    return wait_until(lambda: call in calls(desktop, bus_name), timeout=timeout, what=f"{call} at {bus_name}")
