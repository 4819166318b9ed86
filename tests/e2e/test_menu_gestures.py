"""The gestures on the real clock's text, with xdotool under openbox: a drag
moves the window and End stores the new place; the quick-exit gestures reach
the mocked session manager or, without one, the mocked logind, with the right
calls and arguments. Each test proves first that the clock can reach nothing
but its own mock buses."""

import configparser
import time
import unittest

from menu_desktop import MenuDesktop, wait_until

TWIPS_PER_PIXEL = 15
END = -1


def stored_position(path):
    store = configparser.ConfigParser(interpolation=None)
    store.optionxform = str
    store.read(path, encoding="utf-8")
    return float(store["Start"]["Left"]), float(store["Start"]["Top"])


class DesktopTest(unittest.TestCase):
    gnome = False

    def setUp(self):
        self.desktop = MenuDesktop(gnome=self.gnome)
        self.desktop.__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        self.desktop.assert_private_buses()
        self.clock = self.desktop.start_clock()
        self.text = (self.clock.x + 10, self.clock.center[1])

    def shift_click(self):
        self.desktop.xdotool("mousemove", *self.text, "keydown", "shift", "click", "1", "keyup", "shift")

    def ctrl_double_click_until(self, log, call, attempts=3):
        """Ctrl with a left double-click, until the mock logs `call`.

        The first release hides the clock for a moment to copy the desktop
        under it; on a loaded machine the second press can miss that window
        or come after the double-click time. Such a try is two Ctrl-clicks,
        which do nothing, so the gesture is simply made again."""
        for _ in range(attempts):
            self.desktop.xdotool("mousemove", *self.text, "keydown", "ctrl", "click", "1")
            wait_until(lambda: self.desktop.clock_window in self.desktop.windows(name="^Chronel$"),
                       what="the clock back on the screen")
            self.desktop.xdotool("click", "1", "keyup", "ctrl")
            try:
                return self.desktop.wait_for_call(log, call, timeout=5)
            except AssertionError:
                continue
        self.fail(f"{call} never reached {log.name}")


class DragTest(DesktopTest):
    def test_a_drag_moves_the_window_and_end_stores_its_place(self):
        steps, dx, dy = 10, 24, 16
        x, y = self.text
        self.desktop.xdotool("mousemove", x, y, "mousedown", "1")
        for step in range(1, steps + 1):
            self.desktop.xdotool("mousemove", x + step * dx, y + step * dy)
            # One motion event per step: the next move waits until this one is
            # on the screen, and a little longer, so that the clock does not
            # receive several at once and merge them.
            wait_until(lambda: self.desktop.xdotool("getmouselocation").startswith(
                f"x:{x + step * dx} y:{y + step * dy} "), what="the pointer")
            time.sleep(0.03)
        self.desktop.xdotool("mouseup", "1")
        target = (self.clock.x + steps * dx, self.clock.y + steps * dy)

        def arrived():
            now = self.desktop.geometry(self.desktop.clock_window)
            return now if abs(now.x - target[0]) <= 1 and abs(now.y - target[1]) <= 1 else None
        moved = wait_until(arrived, what=f"the clock to follow the pointer to {target}")

        self.desktop.open_menu((moved.x + 10, moved.center[1]))
        self.desktop.choose(END)
        self.assertEqual(self.desktop.wait_for_clock_exit(), 0)
        left, top = stored_position(self.desktop.store)
        self.assertLessEqual(abs(left - (80 + steps * dx * TWIPS_PER_PIXEL)), TWIPS_PER_PIXEL)
        self.assertLessEqual(abs(top - (80 + steps * dy * TWIPS_PER_PIXEL)), TWIPS_PER_PIXEL)


class QuickExitThroughLogindTest(DesktopTest):
    """No session manager on the session bus: logind on the system bus."""

    def test_shift_click_powers_off_interactively(self):
        self.shift_click()
        self.desktop.wait_for_call(self.desktop.logind_log, "PowerOff True")
        self.assertTrue(self.desktop.clock_running(), "the clock runs on until the session ends it")

    def test_ctrl_double_click_ends_the_callers_own_session(self):
        self.ctrl_double_click_until(self.desktop.logind_log, 'TerminateSession "c7"')
        self.assertNotIn("PowerOff True", self.desktop.calls(self.desktop.logind_log))


class QuickExitThroughGnomeTest(DesktopTest):
    """A GNOME session manager on the session bus takes the requests."""
    gnome = True

    def test_shift_click_asks_the_session_manager_to_shut_down(self):
        self.shift_click()
        self.desktop.wait_for_call(self.desktop.gnome_log, "Shutdown")
        self.assertEqual(self.desktop.calls(self.desktop.logind_log), [])

    def test_ctrl_double_click_logs_off_without_confirmation(self):
        self.ctrl_double_click_until(self.desktop.gnome_log, "Logout 1")
        self.assertEqual(self.desktop.calls(self.desktop.gnome_log), ["Logout 1"])
        self.assertEqual(self.desktop.calls(self.desktop.logind_log), [])


if __name__ == "__main__":
    unittest.main()
