"""The popup menu of the real clock under openbox: End saves and ends the
program, Help opens the viewer on the help page, and the About window's outer
frame lands where the placement rule puts it."""

import unittest

from harness import TWIPS_PER_PIXEL, Desktop, wait_until
from menu_desktop import (ADJUST, ALARM, END, HELP, SETTINGS, TIMEOUT, VERSION, choose, client_geometry,
                          focused_window, frame_extents, open_menu, popup_menus, start_clock, windows_named)

HELP_TITLE = "Chronel ヘルプ"  # the help page's own title; a message is titled otherwise
ABOUT_TITLE = "バージョン情報"
# Each dialog of the menu by its title, and the key that closes it unchanged.
DIALOGS = ((SETTINGS, "機能設定", "Escape"), (ADJUST, "時計合わせ", "Escape"), (ALARM, "アラーム設定", "Escape"),
           (VERSION, ABOUT_TITLE, "Return"))


class MenuCommandsTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop()
        self.desktop.__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        self.desktop.assert_private_buses()

    def place_clock(self, top, left):
        """The clock's place in the store before it starts, in twips."""
        self.desktop.seed_store(f"[Start]\nTop={top}\nLeft={left}\n")

    def end(self, clock):
        open_menu(self.desktop, clock, clock.text)
        choose(self.desktop, END)
        self.assertEqual(self.desktop.wait_for_exit(clock.process, timeout=TIMEOUT), 0)

    def test_end_saves_the_settings_and_ends_the_program(self):
        clock = start_clock(self.desktop)
        self.desktop.store_file().unlink()
        self.end(clock)
        store = self.desktop.store()
        self.assertEqual(store["Start"]["Top"], "80")
        self.assertEqual(store["Other"]["Exit"], "1")

    def test_help_opens_the_viewer_once_and_closes_with_the_program(self):
        clock = start_clock(self.desktop)
        for _ in range(2):
            open_menu(self.desktop, clock, clock.text)
            choose(self.desktop, HELP)
            # Titled by the help page itself: the page was read, not a message.
            viewers = wait_until(lambda: windows_named(self.desktop, clock, HELP_TITLE), timeout=TIMEOUT,
                                 what="the help viewer")
            self.assertEqual(len(viewers), 1)
            # Raised and active: the next menu must not lose the focus to it.
            wait_until(lambda: focused_window(self.desktop) == viewers[0].id, timeout=TIMEOUT,
                       what="the viewer to be active")
        self.end(clock)
        self.assertEqual(windows_named(self.desktop, clock, HELP_TITLE), [])

    def test_every_right_click_after_a_dialog_opens_the_menu(self):
        clock = start_clock(self.desktop)
        for _ in range(3):
            for item, title, key in DIALOGS:
                # One right click each: none may be lost to what the last
                # dialog or menu left behind.
                open_menu(self.desktop, clock, clock.text, attempts=1)
                choose(self.desktop, item)
                wait_until(lambda: windows_named(self.desktop, clock, title), timeout=TIMEOUT, what=title)
                self.desktop.x(["xdotool", "key", key])
                wait_until(lambda: not windows_named(self.desktop, clock, title), timeout=TIMEOUT,
                           what=f"{key} to close {title}")
                # A menu dismissed and asked for again at once: the toolkit
                # takes the second right click for a double-click.
                open_menu(self.desktop, clock, clock.text, attempts=1)
                self.desktop.x(["xdotool", "key", "Escape"])
                wait_until(lambda: not popup_menus(self.desktop, clock), timeout=TIMEOUT, what="Esc to close the menu")
                open_menu(self.desktop, clock, clock.text, attempts=1)
                self.desktop.x(["xdotool", "key", "Escape"])
                wait_until(lambda: not popup_menus(self.desktop, clock), timeout=TIMEOUT, what="Esc to close the menu")
        self.end(clock)

    def about_window_outer_frame(self, clock, click):
        """Opens the About window from a click; its outer frame's corner and height."""
        open_menu(self.desktop, clock, click)
        choose(self.desktop, VERSION)
        about = wait_until(lambda: windows_named(self.desktop, clock, ABOUT_TITLE), timeout=TIMEOUT,
                           what="the About window")[0]
        left, _right, top, bottom = wait_until(lambda: frame_extents(self.desktop, about.id), timeout=TIMEOUT,
                                               what="the About window's frame")
        self.assertGreater(top, 0, "openbox puts a title bar on the About window")
        client = client_geometry(self.desktop, about.id)
        self.desktop.x(["xdotool", "key", "Return"])  # OK
        wait_until(lambda: not windows_named(self.desktop, clock, ABOUT_TITLE), timeout=TIMEOUT,
                   what="OK to close the About window")
        return (client.x - left, client.y - top), client.height + top + bottom

    def test_about_window_stands_under_the_clock_at_the_click(self):
        self.place_clock(top=1500, left=1200)
        clock = start_clock(self.desktop)
        click = (clock.geometry.x + 20, clock.text[1])
        corner, _ = self.about_window_outer_frame(clock, click)
        anchor_x = 1200 + (click[0] - clock.geometry.x) * TWIPS_PER_PIXEL
        expected = (round(anchor_x / TWIPS_PER_PIXEL), clock.geometry.y + clock.geometry.height)
        self.assertLessEqual(abs(corner[0] - expected[0]), 1, (corner, expected))
        self.assertLessEqual(abs(corner[1] - expected[1]), 1, (corner, expected))

    def test_about_window_flips_above_a_clock_at_the_bottom(self):
        self.place_clock(top=(768 - 40) * TWIPS_PER_PIXEL, left=1200)
        clock = start_clock(self.desktop)
        corner, outer_height = self.about_window_outer_frame(clock, clock.text)
        # The whole frame, title bar included, stands directly above the clock.
        self.assertLessEqual(abs(corner[1] + outer_height - clock.geometry.y), 1, (corner, outer_height, clock))


if __name__ == "__main__":
    unittest.main()
