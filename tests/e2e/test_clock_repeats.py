"""A second the clock shows again is put up from the picture the X server
keeps of it, not painted anew: it must look exactly as a freshly painted
clock showing that second does, over a wallpaper and under a compositing
manager alike.

The wall time comes from libfaketime's file: it runs through 12:03:00 to
12:03:03, so that the clock keeps pictures of those seconds, and then stops
at 12:04:01 and at 12:04:02. The clock shows the second of 12:04:02 from the
picture it kept at 12:03:02 (not the first one it kept, which a picture
wrongly reused would also show): in the clock's own face the "4" of the
minute is one of the digits that come closest to the seconds' strip, and it
must be in that picture's name if any of its ink is in the strip. A clock
started anew at 12:04:02 paints it the ordinary way; the two must agree pixel
for pixel."""

import time
import unittest
from datetime import datetime, timezone

from backdrop import coded_wallpaper
from harness import clock_from_file, SCREEN_SIZE, Desktop
from menu_desktop import client_geometry

START = datetime(2026, 12, 20, 12, 3, 0, tzinfo=timezone.utc)
# Stopped faked clocks: the next minute, then its second shown again.
NEXT_MINUTE = "2026-12-20 12:04:01"
SHOWN_AGAIN = "2026-12-20 12:04:02"


class SecondShownAgain(unittest.TestCase):
    compositor = False

    def setUp(self):
        self.desktop = Desktop(compositor=self.compositor)
        self.desktop.__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        self.desktop.set_wallpaper(coded_wallpaper(self.desktop.folder, SCREEN_SIZE))
        self.fake_time = self.desktop.folder / "faketime"
        self.desktop.seed_store("[Other]\nFormat=1\n")

    def start_clock(self):
        clock = self.desktop.start_chronel(extra_env=clock_from_file(self.fake_time))
        return clock, self.desktop.wait_for_clock(clock)

    def shown(self, window):
        geometry = client_geometry(self.desktop, window.id)
        return self.desktop.screenshot().area(geometry.x, geometry.y, geometry.width, geometry.height)

    def test_a_second_shown_again_looks_as_when_painted(self):
        self.fake_time.write_text(f"{round(START.timestamp() - time.time()):+d}\n")
        clock, window = self.start_clock()
        time.sleep(3.5)
        # Each shown by the tick within the next second.
        self.fake_time.write_text(NEXT_MINUTE + "\n")
        time.sleep(1.5)
        self.fake_time.write_text(SHOWN_AGAIN + "\n")
        time.sleep(2)
        again = self.shown(window)
        self.desktop.signal(clock)
        self.desktop.wait_for_exit(clock)

        clock, window = self.start_clock()
        time.sleep(2)
        painted = self.shown(window)
        self.assertEqual(len(again), len(painted), "the clock came back at another size")
        differing = [p for p in painted if again.get(p) != painted[p]]
        self.assertEqual(differing, [], f"{len(differing)} pixels differ")


class SecondShownAgainLive(SecondShownAgain):
    compositor = True


if __name__ == "__main__":
    unittest.main()
