"""Two monitors side by side, 1280 x 800 pixels each, made of one screen of
2560 x 800 with xrandr; the left one is the primary. The clock shows the
desktop under it on either monitor and across the edge between them, pixel
for pixel on a coded wallpaper. The dialogs and the message window stand on
the monitor that holds the clock, and the placement rules keep them inside
that monitor's edges. When the monitor that holds the clock goes away, the
clock is shown at the default place on the primary, and its own place is
kept for the monitor's return."""

import unittest

from backdrop import assert_shows_the_desktop_under_it, coded_wallpaper
from harness import TWIPS_PER_PIXEL, Desktop, wait_until
from menu_desktop import (ADJUST, ALARM, SETTINGS, TIMEOUT, choose, drag, open_menu, outer_frame, start_clock,
                          windows_named)

LEFT = ("left", 0, 0, 1280, 800)
RIGHT = ("right", 1280, 0, 1280, 800)
# 100 twips: how far inside the bottom and right edges a pulled dialog ends.
EDGE_GAP = 100 / TWIPS_PER_PIXEL


class Monitors(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop(screen_size=(2560, 800), monitors=(LEFT, RIGHT))
        self.desktop.__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        self.desktop.set_wallpaper(coded_wallpaper(self.desktop.folder, self.desktop.screen_size))

    def place_clock(self, left, top):
        """The clock's place in the store before it starts, pixels."""
        self.desktop.seed_store(f"[Start]\nLeft={left * TWIPS_PER_PIXEL}\nTop={top * TWIPS_PER_PIXEL}\n")

    def open_dialog(self, clock, item, title, at):
        """Right-clicks the clock text at a screen point and opens a dialog
        from the menu; its outer frame."""
        open_menu(self.desktop, clock, at)
        choose(self.desktop, item)
        dialog = wait_until(lambda: windows_named(self.desktop, clock, title), timeout=TIMEOUT,
                            what=f"the dialog {title}")[0]
        return outer_frame(self.desktop, dialog.id)

    def assert_on_right_monitor(self, frame):
        _, x, y, width, height = RIGHT
        self.assertGreaterEqual(frame.x, x, frame)
        self.assertLessEqual(frame.x + frame.width, x + width, frame)
        self.assertGreaterEqual(frame.y, y, frame)
        self.assertLessEqual(frame.y + frame.height, y + height, frame)

    def test_the_clock_on_the_right_monitor_shows_the_desktop_under_it(self):
        self.place_clock(1800, 100)
        clock = start_clock(self.desktop)
        assert_shows_the_desktop_under_it(self.desktop, clock.window, (1800, 100))

    def test_a_clock_across_the_edge_between_the_monitors_shows_the_desktop_under_it(self):
        self.place_clock(1230, 300)
        clock = start_clock(self.desktop)
        self.assertGreater(clock.geometry.x + clock.geometry.width, 1280 + 20, clock.geometry)
        assert_shows_the_desktop_under_it(self.desktop, clock.window, (1230, 300))

    def test_dragged_to_the_right_monitor_the_clock_shows_the_desktop_there_and_its_dialog_keeps_to_it(self):
        clock = start_clock(self.desktop)
        start = (clock.geometry.x, clock.geometry.y)
        drag(self.desktop, clock.text, (2150 - start[0], 600 - start[1]))
        assert_shows_the_desktop_under_it(self.desktop, clock.window, (2150, 600))
        # The clock-set dialog does not fit below the clock: it stands right
        # above it, at the click's x, which the right monitor has room for.
        click = (2160, 600 + clock.geometry.height // 2)
        frame = self.open_dialog(clock, ADJUST, "時計合わせ", click)
        self.assertEqual(frame.y + frame.height, 600, frame)
        self.assertLessEqual(abs(frame.x - click[0]), 1, frame)
        self.assert_on_right_monitor(frame)

    def test_the_right_monitor_taken_away_shows_the_clock_at_the_default_place_and_keeps_its_own(self):
        self.place_clock(1800, 100)
        clock = start_clock(self.desktop)
        assert_shows_the_desktop_under_it(self.desktop, clock.window, (1800, 100))
        self.desktop.delete_monitor(RIGHT[0])
        default = 80 // TWIPS_PER_PIXEL
        assert_shows_the_desktop_under_it(self.desktop, clock.window, (default, default))
        # The closing save keeps the clock's own place, for the monitor's return.
        self.desktop.signal(clock.process)
        self.assertEqual(self.desktop.wait_for_exit(clock.process, timeout=TIMEOUT), 0)
        stored = self.desktop.store()["Start"]
        self.assertEqual((stored["Left"], stored["Top"]), (str(1800 * TWIPS_PER_PIXEL), str(100 * TWIPS_PER_PIXEL)))

    def test_the_settings_dialog_opens_under_the_clock_on_the_right_monitor(self):
        self.place_clock(1800, 100)
        clock = start_clock(self.desktop)
        self.assertEqual((clock.geometry.x, clock.geometry.y), (1800, 100))
        click = (clock.geometry.x + 10, clock.text[1])
        frame = self.open_dialog(clock, SETTINGS, "機能設定", click)
        # At the click's x, right under the clock: nothing passes an edge.
        self.assertLessEqual(abs(frame.x - click[0]), 1, frame)
        self.assertEqual(frame.y, clock.geometry.y + clock.geometry.height, frame)
        self.assert_on_right_monitor(frame)

    def test_the_alarm_dialog_keeps_inside_the_right_monitors_bottom_and_right_edges(self):
        self.place_clock(2100, 730)
        clock = start_clock(self.desktop)
        frame = self.open_dialog(clock, ALARM, "アラーム設定", (clock.geometry.x + 10, clock.text[1]))
        _, x, y, width, height = RIGHT
        self.assertLessEqual(abs(frame.x + frame.width - (x + width - EDGE_GAP)), 1, frame)
        self.assertLessEqual(abs(frame.y + frame.height - (y + height - EDGE_GAP)), 1, frame)

    def test_the_alarms_message_stands_in_the_middle_of_the_right_monitor(self):
        self.place_clock(1800, 100)
        clock = self.desktop.start_chronel(faketime="@2026-12-20 11:54:57")
        self.desktop.wait_for_clock(clock)
        message = wait_until(lambda: self.desktop.message_windows(clock), timeout=TIMEOUT,
                             what="the alarm's message")[0]
        frame = outer_frame(self.desktop, message.id)
        _, x, y, width, height = RIGHT
        self.assertLessEqual(abs(frame.x + frame.width / 2 - (x + width / 2)), 1, frame)
        self.assertLessEqual(abs(frame.y + frame.height / 2 - (y + height / 2)), 1, frame)


if __name__ == "__main__":
    unittest.main()
