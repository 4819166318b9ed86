"""The settings dialog's two shadow-offset bars, which lie in front of the
preview, as the screen shows them under openbox: when the dialog has come up,
after the font list has been opened and closed, and after a click on each
bar, no part of either bar shows the preview's background."""

import unittest

from harness import TWIPS_PER_PIXEL, Desktop, wait_until
from menu_desktop import (SETTINGS, TIMEOUT, choose, client_geometry, open_menu, popup_menus, settings_dialog,
                          start_clock)

# The bars' places in the dialog's client area, twips, as left, top, width,
# height; and the points of their two arrows, one step each way.
VERTICAL = (2016, 504, 228, 1200)
HORIZONTAL = (288, 1692, 1740, 192)
ARROWS = {VERTICAL: ((2130, 1620), (2130, 588)), HORIZONTAL: ((1944, 1788), (372, 1788))}
# The font list's box.
FONT_BOX = (1800, 2472)
# A point of the preview that neither the text nor its shadow reaches.
PREVIEW_GROUND = (600, 1300)
# Pixels kept off each edge of a bar: its place is rounded to pixels.
MARGIN = 2
# The preview's background for the clock's first colours; the bars' style
# draws no pixel of it.
WHITE = (255, 255, 255)


class OffsetBarsOverThePreview(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop()
        self.desktop.__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        self.desktop.assert_private_buses()
        clock = start_clock(self.desktop)
        open_menu(self.desktop, clock, clock.text)
        choose(self.desktop, SETTINGS)
        self.clock = clock
        dialog = wait_until(lambda: settings_dialog(self.desktop, clock.process), timeout=TIMEOUT,
                            what="the settings dialog")
        self.client = client_geometry(self.desktop, dialog.id)
        self.away = (self.client.x + self.client.width - 5, self.client.y + self.client.height - 5)
        self.pointer_away()
        wait_until(lambda: self.desktop.screenshot().pixel(*self.at(PREVIEW_GROUND)) == WHITE, timeout=TIMEOUT,
                   what="the preview drawn")
        self.assert_bars_drawn("the dialog came up")

    def at(self, point):
        """A point of the client area, from twips to screen pixels."""
        return (self.client.x + point[0] // TWIPS_PER_PIXEL, self.client.y + point[1] // TWIPS_PER_PIXEL)

    def pointer_away(self):
        # Off every bar, so that none is drawn as hovered.
        self.desktop.input(["xdotool", "mousemove", *map(str, self.away)])

    def bars(self):
        shot = self.desktop.screenshot()
        return [shot.area(self.client.x + left // TWIPS_PER_PIXEL + MARGIN,
                          self.client.y + top // TWIPS_PER_PIXEL + MARGIN,
                          width // TWIPS_PER_PIXEL - 2 * MARGIN, height // TWIPS_PER_PIXEL - 2 * MARGIN)
                for left, top, width, height in (VERTICAL, HORIZONTAL)]

    def settled_bars(self):
        """The bars' pixels once two screenshots in a row agree."""
        first = self.bars()
        return first if self.bars() == first else None

    def bars_drawn(self):
        """True when no pixel of either bar is the preview's background."""
        return all(WHITE not in bar.values() for bar in self.bars())

    def assert_bars_drawn(self, after):
        try:
            wait_until(self.bars_drawn, timeout=5, what="the bars drawn")
        except AssertionError:
            self.fail(f"after {after}, the preview shows where the offset bars lie")

    def test_font_list_opened_and_closed(self):
        self.desktop.click(*self.at(FONT_BOX))
        wait_until(lambda: popup_menus(self.desktop, self.clock), timeout=TIMEOUT, what="the font list")
        self.desktop.x(["xdotool", "key", "Escape"])
        wait_until(lambda: not popup_menus(self.desktop, self.clock), timeout=TIMEOUT, what="Esc to close the list")
        self.pointer_away()
        self.assert_bars_drawn("the font list")

    def test_click_on_each_bar(self):
        for bar, arrows in ARROWS.items():
            for arrow in arrows:
                before = wait_until(self.settled_bars, timeout=TIMEOUT, what="the bars to settle")
                self.desktop.click(*self.at(arrow))
                self.pointer_away()
                wait_until(lambda: self.bars() != before, timeout=TIMEOUT, what=f"the click at {arrow} to move a thumb")
                self.assert_bars_drawn(f"a click on the bar at {bar}")


if __name__ == "__main__":
    unittest.main()
