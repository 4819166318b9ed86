"""The gestures on the real clock's text, with xdotool under openbox: a drag
moves the window without rewriting its size hints at each step, and End
stores the new place; the quick-exit gestures reach
the mocked session manager or, without one, the mocked logind, with the right
calls and arguments. Without a session manager, which would let the programs
save first, the clock asks before it calls logind, and calls nothing on no.
Each test proves first that the clock can reach nothing but its own mock
buses."""

import subprocess
import unittest

from harness import TWIPS_PER_PIXEL, Desktop, wait_until
from menu_desktop import (END, SESSION_ID, TIMEOUT, calls, choose, client_geometry, clock_shown, drag, move_held,
                          open_menu, start_clock, wait_for_call)
from proc_counts import voluntary_switches

LOGIND = "org.freedesktop.login1"
GNOME = "org.gnome.SessionManager"


class DesktopTest(unittest.TestCase):
    gnome = False

    def setUp(self):
        self.desktop = Desktop(gnome_session=self.gnome)
        self.desktop.__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        self.desktop.assert_private_buses()
        self.clock = start_clock(self.desktop)

    def shift_click(self):
        self.desktop.x(["xdotool", "mousemove", *map(str, self.clock.text), "keydown", "shift", "click", "1",
                        "keyup", "shift"])

    def ctrl_double_click_until(self, done, attempts=3):
        """Ctrl with a left double-click, until `done()` gives a true value,
        which is returned.

        The first release hides the clock for a moment to copy the desktop
        under it; on a loaded machine the second press can miss the window or
        come after the double-click time. Such a try is two Ctrl-clicks, which
        do nothing, so the gesture is simply made again."""
        for _ in range(attempts):
            self.desktop.x(["xdotool", "mousemove", *map(str, self.clock.text), "keydown", "ctrl", "click", "1"])
            wait_until(lambda: clock_shown(self.desktop, self.clock), timeout=TIMEOUT,
                       what="the clock back on the screen")
            self.desktop.x(["xdotool", "click", "1", "keyup", "ctrl"])
            try:
                return wait_until(done, timeout=5, what="the double-click's outcome")
            except AssertionError:
                continue
        self.fail("the Ctrl double-click never took effect")

    def other_windows(self):
        """The clock's visible windows besides the clock itself."""
        return [window for window in self.desktop.windows_of(self.clock.process) if window.id != self.clock.window.id]

    def question(self):
        """The confirmation the clock asks, once it is on the screen."""
        return wait_until(self.other_windows, timeout=TIMEOUT, what="the question before the request")[0]

    def answer(self, box, key):
        """Answers the question with a key: y for はい, Return for the default いいえ."""
        self.desktop.x(["xdotool", "windowactivate", "--sync", box.id, "key", "--clearmodifiers", key])
        wait_until(lambda: not self.other_windows(), timeout=TIMEOUT, what="the question to close")


class DragTest(DesktopTest):
    steps, dx, dy = 10, 24, 16

    def follow(self):
        """The clock's place once it stands where the drag took it."""
        start = self.clock.geometry
        target = (start.x + self.steps * self.dx, start.y + self.steps * self.dy)

        def arrived():
            now = client_geometry(self.desktop, self.clock.window.id)
            return now if abs(now.x - target[0]) <= 1 and abs(now.y - target[1]) <= 1 else None
        return wait_until(arrived, timeout=TIMEOUT, what=f"the clock to follow the pointer to {target}")

    def test_a_drag_moves_the_window_and_end_stores_its_place(self):
        steps, dx, dy = self.steps, self.dx, self.dy
        drag(self.desktop, self.clock.text, (steps * dx, steps * dy), steps)
        moved = self.follow()

        open_menu(self.desktop, self.clock, (moved.x + 10, moved.y + moved.height // 2))
        choose(self.desktop, END)
        self.assertEqual(self.desktop.wait_for_exit(self.clock.process, timeout=TIMEOUT), 0)
        stored = self.desktop.store()["Start"]
        self.assertLessEqual(abs(float(stored["Left"]) - (80 + steps * dx * TWIPS_PER_PIXEL)), TWIPS_PER_PIXEL)
        self.assertLessEqual(abs(float(stored["Top"]) - (80 + steps * dy * TWIPS_PER_PIXEL)), TWIPS_PER_PIXEL)

    def test_the_moves_of_a_drag_leave_the_size_hints_alone(self):
        # Each change of WM_NORMAL_HINTS makes the window manager read them
        # again: a drag that rewrote them at each step cost it and the X
        # server as much again as the move itself.
        spy_output = self.desktop.folder / "hints-spy.txt"
        with open(spy_output, "wb") as sink:
            spy = subprocess.Popen(["stdbuf", "-oL", "xprop", "-spy", "-id", str(self.clock.window.id),
                                    "WM_NORMAL_HINTS"], env=self.desktop.env, stdout=sink, stderr=subprocess.DEVNULL)
        self.addCleanup(spy.wait)
        self.addCleanup(spy.terminate)
        changes = lambda: spy_output.read_text().count("WM_NORMAL_HINTS(")
        wait_until(lambda: changes() == 1, timeout=TIMEOUT, what="the hints as they are before the drag")
        drag(self.desktop, self.clock.text, (self.steps * self.dx, self.steps * self.dy), self.steps, release=False)
        self.follow()
        rewrites = changes() - 1
        self.desktop.input(["xdotool", "mouseup", "1"])
        self.assertEqual(rewrites, 0, "the drag's moves rewrote the size hints")

    def test_each_motion_of_a_drag_wakes_the_clock_about_once(self):
        # Through the toolkit each motion woke its X thread and its event
        # thread twice each: the device's and the core pointer's motion, then
        # the window manager's word of the new place.
        held_steps = 40
        drag(self.desktop, self.clock.text, (self.dx, self.dy), 10, release=False)
        self.addCleanup(self.desktop.input, ["xdotool", "mouseup", "1"])
        woken = voluntary_switches(self.clock.process.pid)
        start = (self.clock.text[0] + self.dx, self.clock.text[1] + self.dy)
        move_held(self.desktop, start, (held_steps * self.dx // 4, held_steps * self.dy // 4), held_steps)
        per_motion = (voluntary_switches(self.clock.process.pid) - woken) / held_steps
        self.assertLess(per_motion, 1.5, "the clock woke more than once and a half for each motion of the drag")
        # And the clock went all the way with the pointer.
        aim = (self.clock.geometry.x + self.dx * (1 + held_steps // 4),
               self.clock.geometry.y + self.dy * (1 + held_steps // 4))
        placed = lambda: client_geometry(self.desktop, self.clock.window.id)
        wait_until(lambda: (placed().x, placed().y) == aim, timeout=TIMEOUT, what=f"the clock at {aim}")


class QuickExitThroughLogindTest(DesktopTest):
    """No session manager on the session bus: logind on the system bus, which
    ends every program at once, and so only after the user said yes."""

    def test_shift_click_asks_and_powers_off_interactively_on_yes(self):
        self.shift_click()
        box = self.question()
        self.assertEqual(box.name(), "Chronel")
        self.assertEqual(calls(self.desktop, LOGIND), [], "nothing goes to logind before the answer")
        self.answer(box, "y")
        wait_for_call(self.desktop, LOGIND, "PowerOff True")
        self.assertIsNone(self.clock.process.poll(), "the clock runs on until the session ends it")

    def test_no_sends_nothing(self):
        self.shift_click()
        self.answer(self.question(), "Return")
        # The next gesture, answered yes, is the only one logind hears of.
        wait_until(lambda: clock_shown(self.desktop, self.clock), timeout=TIMEOUT, what="the clock on the screen")
        self.shift_click()
        self.answer(self.question(), "y")
        wait_for_call(self.desktop, LOGIND, "PowerOff True")
        self.assertEqual(calls(self.desktop, LOGIND), ["PowerOff True"])

    def test_ctrl_double_click_ends_the_callers_own_session_on_yes(self):
        box = self.ctrl_double_click_until(lambda: self.other_windows() and self.other_windows()[0])
        self.answer(box, "y")
        wait_for_call(self.desktop, LOGIND, f'TerminateSession "{SESSION_ID}"')
        self.assertNotIn("PowerOff True", calls(self.desktop, LOGIND))


class QuickExitThroughGnomeTest(DesktopTest):
    """A GNOME session manager on the session bus takes the requests."""
    gnome = True

    def test_shift_click_asks_the_session_manager_to_shut_down(self):
        self.shift_click()
        wait_for_call(self.desktop, GNOME, "Shutdown")
        self.assertEqual(calls(self.desktop, LOGIND), [])
        self.assertEqual(self.other_windows(), [], "the session manager asks; the clock does not")

    def test_ctrl_double_click_logs_off_without_confirmation(self):
        self.ctrl_double_click_until(lambda: "Logout 1" in calls(self.desktop, GNOME))
        self.assertEqual(calls(self.desktop, GNOME), ["Logout 1"])
        self.assertEqual(calls(self.desktop, LOGIND), [])
        self.assertEqual(self.other_windows(), [])


if __name__ == "__main__":
    unittest.main()
