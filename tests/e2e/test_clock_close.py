"""A dragged clock keeps its new place: the end of the drag stores it, a stop
request from the session saves it again as the End command does, and a clock
whose X server goes away (which ends the program without its closing save)
leaves it stored and its instance lock free."""

import fcntl
import signal
import time
import unittest

from harness import TWIPS_PER_PIXEL, Desktop, wait_until

MOVES = 10          # the window follows from the fifth
STEP = (8, 4)       # pixels a move
START = 80          # twips, the default place's left and top


class DraggedClock(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop()
        self.desktop.__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        self.clock = self.desktop.start_chronel()
        window = self.desktop.wait_for_clock(self.clock)
        wait_until(self.desktop.store_file().exists, timeout=10, what="the settings written at start-up")
        self.drag(window)

    def drag(self, window):
        """A left drag on the text's first digits, one motion event a move,
        until the window has followed it."""
        x, y, _, height = window.geometry()
        self.desktop.x(["xdotool", "mousemove", str(x + 8), str(y + height // 2), "mousedown", "1"])
        for _ in range(MOVES):
            time.sleep(0.03)  # paced, so the moves are not merged into one
            self.desktop.x(["xdotool", "mousemove_relative", "--", str(STEP[0]), str(STEP[1])])
        self.desktop.x(["xdotool", "mouseup", "1"])
        moved = (x + MOVES * STEP[0], y + MOVES * STEP[1])
        wait_until(lambda: self.desktop.clock_window(self.clock)
                   and self.desktop.clock_window(self.clock).geometry()[:2] == moved,
                   timeout=10, what="the window to follow the drag")

    def stored_place(self):
        start = self.desktop.store().get("Start", {})
        return (float(start["Left"]), float(start["Top"])) if "Left" in start and "Top" in start else None

    def dragged_place(self):
        return (START + MOVES * STEP[0] * TWIPS_PER_PIXEL, START + MOVES * STEP[1] * TWIPS_PER_PIXEL)

    def test_the_drag_stores_the_place_and_sigterm_saves_it_again(self):
        wait_until(lambda: self.stored_place() == self.dragged_place(), timeout=10,
                   what="the end of the drag to store the place")
        self.desktop.store_file().unlink()
        self.desktop.signal(self.clock, signal.SIGTERM)
        self.assertEqual(self.desktop.wait_for_exit(self.clock), 0)
        self.assertEqual(self.stored_place(), self.dragged_place())

    def test_a_lost_x_server_leaves_the_place_stored_and_the_lock_free(self):
        wait_until(lambda: self.stored_place() == self.dragged_place(), timeout=10,
                   what="the end of the drag to store the place")
        self.desktop.kill_x_server()
        # Qt ends the program with exit(1); a signal would mean it crashed on the way.
        self.assertGreaterEqual(self.desktop.wait_for_exit(self.clock), 0)
        self.assertEqual(self.stored_place(), self.dragged_place())
        with open(self.desktop.runtime / "chronel.lock", "rb") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)  # raises while anyone holds it


if __name__ == "__main__":
    unittest.main()
