"""The popup menu of the real clock under openbox: End saves and ends the
program, Help opens the viewer on the help page, and the About window's outer
frame lands where the placement rule puts it."""

import configparser
import unittest

from menu_desktop import MenuDesktop, wait_until

TWIPS_PER_PIXEL = 15  # Xvfb's 96 DPI
# Items counted from the top (Down presses) or from the bottom (Up presses).
VERSION = 4
HELP = 5
END = -1


def read_store(path):
    store = configparser.ConfigParser(interpolation=None)
    store.optionxform = str
    store.read(path, encoding="utf-8")
    return store


def write_start_position(path, top, left):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(f"[Start]\nTop={top}\nLeft={left}\n", encoding="utf-8")


class MenuCommandsTest(unittest.TestCase):
    def setUp(self):
        self.desktop = MenuDesktop()
        self.desktop.__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        self.desktop.assert_private_buses()

    def test_end_saves_the_settings_and_ends_the_program(self):
        clock = self.desktop.start_clock()
        self.desktop.store.unlink()
        self.desktop.open_menu((clock.x + 10, clock.center[1]))
        self.desktop.choose(END)
        self.assertEqual(self.desktop.wait_for_clock_exit(), 0)
        store = read_store(self.desktop.store)
        self.assertEqual(store["Start"]["Top"], "80")
        self.assertEqual(store["Other"]["Exit"], "1")

    def test_help_opens_the_viewer_once_and_closes_with_the_program(self):
        clock = self.desktop.start_clock()
        for _ in range(2):
            self.desktop.open_menu((clock.x + 10, clock.center[1]))
            self.desktop.choose(HELP)
            # The title is the help page's own: the page was read, not a message.
            viewers = wait_until(lambda: self.desktop.windows(name="^Chronel 32 ヘルプ$"), what="the help viewer")
            self.assertEqual(len(viewers), 1)
            # Raised and active: a later menu must not lose the focus to it.
            wait_until(lambda: self.desktop.focused_window() == viewers[0], what="the viewer to be active")
        self.desktop.open_menu((clock.x + 10, clock.center[1]))
        self.desktop.choose(END)
        self.assertEqual(self.desktop.wait_for_clock_exit(), 0)
        self.assertEqual(self.desktop.windows(name="^Chronel 32 ヘルプ$"), [])

    def about_window_outer_corner(self, click):
        self.desktop.open_menu(click)
        self.desktop.choose(VERSION)
        about = wait_until(lambda: self.desktop.windows(name="^バージョン情報$"), what="the About window")[0]
        frame = wait_until(lambda: self.desktop.frame_extents(about), what="the About window's frame")
        client = wait_until(lambda: self.desktop.geometry(about), what="the About window's place")
        left, right, top, bottom = frame
        self.assertGreater(top, 0, "openbox puts a title bar on the About window")
        corner = (client.x - left, client.y - top)
        outer_height = client.height + top + bottom
        self.desktop.xdotool("key", "Return")
        wait_until(lambda: not self.desktop.windows(name="^バージョン情報$"), what="OK to close the About window")
        return corner, outer_height

    def test_about_window_stands_under_the_clock_at_the_click(self):
        write_start_position(self.desktop.store, top=1500, left=1200)
        clock = self.desktop.start_clock()
        click = (clock.x + 20, clock.center[1])
        corner, _ = self.about_window_outer_corner(click)
        anchor_x = 1200 + (click[0] - clock.x) * TWIPS_PER_PIXEL
        expected = (round(anchor_x / TWIPS_PER_PIXEL), clock.y + clock.height)
        self.assertLessEqual(abs(corner[0] - expected[0]), 1, (corner, expected))
        self.assertLessEqual(abs(corner[1] - expected[1]), 1, (corner, expected))

    def test_about_window_flips_above_a_clock_at_the_bottom(self):
        write_start_position(self.desktop.store, top=(768 - 40) * TWIPS_PER_PIXEL, left=1200)
        clock = self.desktop.start_clock()
        corner, outer_height = self.about_window_outer_corner((clock.x + 20, clock.center[1]))
        # The whole frame, title bar included, stands directly above the clock.
        self.assertLessEqual(abs(corner[1] + outer_height - clock.y), 1, (corner, outer_height, clock))


if __name__ == "__main__":
    unittest.main()
