"""A Wayland session without XWayland: the clock starts as a native Wayland
window (it would otherwise look for an X server that is not there and end
with nothing shown) and says in its message window what it cannot do
there. The session is weston alone, nested on the test's own Xvfb, whose
screen is what weston shows."""

import unittest

from backdrop import CYAN
from desktops import DesktopUnavailable
from harness import BINARY, Desktop, wait_until
from nested_desktops import WESTON_WITHOUT_XWAYLAND

TIMEOUT = 30
# The message window's background, &H00C0C0C0.
LIGHT_GREY = (0xC0, 0xC0, 0xC0)
# Far more of it than a glyph's antialiasing could give: a window of it.
A_WINDOW_OF_GREY = 5000


class NativeWayland(unittest.TestCase):
    def test_without_xwayland_the_clock_shows_itself_and_says_what_it_cannot_do(self):
        with Desktop(window_manager=False) as desktop:
            try:
                socket = WESTON_WITHOUT_XWAYLAND.start(desktop)
            except DesktopUnavailable as reason:
                self.skipTest(f"weston cannot run here: {reason}")
            env = {name: value for name, value in desktop.env.items() if name != "DISPLAY"}
            env["WAYLAND_DISPLAY"] = socket
            desktop.assert_private_buses()
            clock = desktop._spawn("chronel", [str(BINARY)], env=env, cwd=desktop.start_folder)

            def colours():
                if clock.poll() is not None:
                    raise AssertionError(f"chronel ended with {clock.returncode}: {desktop.log_of('chronel')}")
                return list(desktop.screenshot().area(0, 0, *desktop.screen_size).values())
            wait_until(lambda: CYAN in colours(), timeout=TIMEOUT, what="the clock's text on weston")
            wait_until(lambda: colours().count(LIGHT_GREY) > A_WINDOW_OF_GREY, timeout=TIMEOUT,
                       what="the message window on weston")


if __name__ == "__main__":
    unittest.main()
