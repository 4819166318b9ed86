"""A clock told to stop by the session closes as its End command does."""

import signal
import time
import unittest

from harness import TWIPS_PER_PIXEL, Desktop, wait_until

MOVES = 10          # the window follows from the fifth
STEP = (8, 4)       # pixels a move


class StopRequest(unittest.TestCase):
    def test_sigterm_saves_the_dragged_position(self):
        with Desktop() as desktop:
            clock = desktop.start_chronel()
            window = desktop.wait_for_clock(clock)
            x, y, _, height = window.geometry()

            # A left drag on the text's first digits, one motion event a move.
            desktop.x(["xdotool", "mousemove", str(x + 8), str(y + height // 2), "mousedown", "1"])
            for _ in range(MOVES):
                time.sleep(0.03)  # paced, so the moves are not merged into one
                desktop.x(["xdotool", "mousemove_relative", "--", str(STEP[0]), str(STEP[1])])
            desktop.x(["xdotool", "mouseup", "1"])
            moved = (x + MOVES * STEP[0], y + MOVES * STEP[1])
            wait_until(lambda: desktop.clock_window(clock) and desktop.clock_window(clock).geometry()[:2] == moved,
                       timeout=10, what="the window to follow the drag")
            self.assertEqual(desktop.store()["Start"]["Left"], "80")  # a drag writes nothing

            desktop.signal(clock, signal.SIGTERM)
            self.assertEqual(desktop.wait_for_exit(clock), 0)
            start = desktop.store()["Start"]
            self.assertEqual(float(start["Left"]), 80 + MOVES * STEP[0] * TWIPS_PER_PIXEL)
            self.assertEqual(float(start["Top"]), 80 + MOVES * STEP[1] * TWIPS_PER_PIXEL)


if __name__ == "__main__":
    unittest.main()
