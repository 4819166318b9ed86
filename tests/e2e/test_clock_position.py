"""Where the clock really stands, under openbox without a compositor: a
place the window manager chose (it keeps a widened clock on the screen, or
`xdotool windowmove` moves it) becomes the clock's own, so that its copy of
the desktop shows what lies under it there, pixel for pixel on a coded
wallpaper, and the closing save stores it. A store whose window no screen
shows starts the clock at the default place."""

import unittest

from backdrop import assert_shows_the_desktop_under_it, coded_wallpaper
from harness import SCREEN_SIZE, TWIPS_PER_PIXEL, Desktop, wait_until
from menu_desktop import TIMEOUT, client_geometry, turn_on_seconds

DATE_TEMPLATE = "00/00/MMM 00:00 "
SHADOW = 30 // TWIPS_PER_PIXEL


class RealPosition(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop()
        self.desktop.__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        self.desktop.set_wallpaper(coded_wallpaper(self.desktop.folder, SCREEN_SIZE))

    def stop_and_read_place(self, clock):
        """Ends the clock with SIGTERM; the stored Left and Top, twips."""
        self.desktop.signal(clock)
        self.assertEqual(self.desktop.wait_for_exit(clock, timeout=TIMEOUT), 0)
        stored = self.desktop.store()["Start"]
        return float(stored["Left"]), float(stored["Top"])

    def test_moved_by_the_window_manager_the_clock_copies_and_stores_its_new_place(self):
        clock = self.desktop.start_chronel()
        window = self.desktop.wait_for_clock(clock)
        assert_shows_the_desktop_under_it(self.desktop, window, (5, 5))
        self.desktop.x(["xdotool", "windowmove", window.id, "300", "200"])
        assert_shows_the_desktop_under_it(self.desktop, window, (300, 200))
        self.assertEqual(self.stop_and_read_place(clock), (300 * TWIPS_PER_PIXEL, 200 * TWIPS_PER_PIXEL))

    def test_a_widened_clock_kept_on_the_screen_copies_the_desktop_where_it_stands(self):
        # The clock fits the screen's right edge with 10 pixels to spare; with
        # seconds it grows past it, and openbox keeps it on the screen.
        width = self.desktop.label_size("Arial", 14, DATE_TEMPLATE)[0] + SHADOW
        left = SCREEN_SIZE[0] - width - 10
        self.desktop.seed_store(f"[Start]\nLeft={left * TWIPS_PER_PIXEL}\nTop={300 * TWIPS_PER_PIXEL}\n")
        clock = self.desktop.start_chronel()
        window = self.desktop.wait_for_clock(clock)
        assert_shows_the_desktop_under_it(self.desktop, window, (left, 300))

        turn_on_seconds(self.desktop, clock, (left + 10, 310))
        grown = wait_until(lambda: (g := client_geometry(self.desktop, window.id)).width > width and g,
                           timeout=TIMEOUT, what="the clock to grow")
        self.assertEqual(grown.x + grown.width, SCREEN_SIZE[0], "openbox let the clock reach past the screen")
        assert_shows_the_desktop_under_it(self.desktop, window, (grown.x, 300))
        self.assertEqual(self.stop_and_read_place(clock), (grown.x * TWIPS_PER_PIXEL, 300 * TWIPS_PER_PIXEL))

    def test_a_store_wholly_off_the_screen_starts_at_the_default_place(self):
        self.desktop.seed_store("[Start]\nLeft=30000\nTop=20000\n")
        clock = self.desktop.start_chronel()
        window = self.desktop.wait_for_clock(clock)
        assert_shows_the_desktop_under_it(self.desktop, window, (80 // TWIPS_PER_PIXEL, 80 // TWIPS_PER_PIXEL))
        self.assertEqual(self.stop_and_read_place(clock), (80, 80))


if __name__ == "__main__":
    unittest.main()
