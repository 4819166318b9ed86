"""A second the clock shows again is put up from the picture the X server
keeps of it, not painted anew: it must look exactly as a freshly painted
clock showing that second does, over a wallpaper and under a compositing
manager alike.

The wall time comes from libfaketime's file: it stands at 12:02:59 until the
clock is up, runs through 12:03:00 to 12:03:03, so that the clock keeps
pictures of those seconds, and then stops at 12:04:01 and at 12:04:02. The
clock shows the second of 12:04:02 from the picture it kept at 12:03:02 (not
the first one it kept, which a picture wrongly reused would also show): in
the clock's own face the "4" of the minute is one of the digits that come
closest to the seconds' strip, and it must be in that picture's name if any
of its ink is in the strip. A clock started at 12:04:02 first paints it the
ordinary way; the two must agree pixel for pixel. Each step waits for the
clock to show its second, seen as a new picture of the clock on the screen."""

import unittest

from backdrop import coded_pixel, coded_wallpaper
from harness import clock_from_file, SCREEN_SIZE, Desktop, wait_until
from menu_desktop import client_geometry

# Stopped faked clocks: before the run, the next minute, its second shown again.
BEFORE = "2026-12-20 12:02:59"
NEXT_MINUTE = "2026-12-20 12:04:01"
SHOWN_AGAIN = "2026-12-20 12:04:02"
# The run from 12:03:00, started afresh when the file names it.
RUN = "@2026-12-20 12:03:00"
# A bound on each wait for the clock to show a second.
TIMEOUT = 10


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

    def painted(self, window):
        """The clock's picture once its text stands over the wallpaper and
        the clock, its time stopped, shows it unchanged."""
        def steady():
            first = self.shown(window)
            if all(colour == coded_pixel(*point) for point, colour in first.items()):
                return None
            return first if self.shown(window) == first else None
        return wait_until(steady, timeout=TIMEOUT, what="the clock's text painted")

    def next_picture(self, window, before, second):
        return wait_until(lambda: (lambda now: now if now != before else None)(self.shown(window)),
                          timeout=TIMEOUT, what=f"the clock to show {second}")

    def stop(self, clock):
        self.desktop.signal(clock)
        self.desktop.wait_for_exit(clock)

    def test_a_second_shown_again_looks_as_when_painted(self):
        self.fake_time.write_text(SHOWN_AGAIN + "\n")
        clock, window = self.start_clock()
        painted = self.painted(window)
        self.stop(clock)

        self.fake_time.write_text(BEFORE + "\n")
        clock, window = self.start_clock()
        shown = self.painted(window)
        self.fake_time.write_text(RUN + "\n")
        for second in range(4):
            shown = self.next_picture(window, shown, f"12:03:0{second}")
        self.fake_time.write_text(NEXT_MINUTE + "\n")
        shown = self.next_picture(window, shown, "12:04:01")
        self.fake_time.write_text(SHOWN_AGAIN + "\n")
        self.next_picture(window, shown, "12:04:02")
        again = self.painted(window)
        self.stop(clock)
        self.assertEqual(len(again), len(painted), "the clock came back at another size")
        differing = [p for p in painted if again.get(p) != painted[p]]
        self.assertEqual(differing, [], f"{len(differing)} pixels differ")


class SecondShownAgainLive(SecondShownAgain):
    compositor = True


if __name__ == "__main__":
    unittest.main()
