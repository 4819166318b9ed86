"""The clock's text stands on a copy of the desktop, with and without a
compositing manager, and that copy never holds the clock's own text."""

import unittest

from harness import Desktop, wait_until

FIRST_DESKTOP = (0x33, 0x66, 0x99)
SECOND_DESKTOP = (0xC0, 0x50, 0x20)
CYAN = (0x00, 0xFF, 0xFF)   # the default text colour
TEAL = (0x00, 0x80, 0x80)   # the default shadow colour
SHADOW_OFFSET = 2           # pixels, right and down


def is_mix(pixel, background, tolerance=3):
    """Whether `pixel` is a mix of the background, the text and the shadow
    colour, as antialiased text over its antialiased shadow is."""
    a = [c - b for c, b in zip(CYAN, background)]
    t = [c - b for c, b in zip(TEAL, background)]
    p = [c - b for c, b in zip(pixel, background)]
    # Least squares for p = u * a + v * t, then the mix must hold u, v >= 0
    # and u + v <= 1, and the rest must be rounding.
    aa, at, tt = sum(x * x for x in a), sum(x * y for x, y in zip(a, t)), sum(y * y for y in t)
    pa, pt = sum(x * y for x, y in zip(p, a)), sum(x * y for x, y in zip(p, t))
    det = aa * tt - at * at
    u = (pa * tt - pt * at) / det
    v = (pt * aa - pa * at) / det
    u, v = max(0.0, u), max(0.0, v)
    if u + v > 1:
        u, v = u / (u + v), v / (u + v)
    return all(abs(pp - (u * x + v * y)) <= tolerance for pp, x, y in zip(p, a, t))


class Backdrop(unittest.TestCase):
    def check_clock_shows(self, desktop, window, background):
        """The window is the text and its shadow on `background` and nothing else."""
        x, y, width, height = window.geometry()

        def settled():
            area = desktop.screenshot().area(x, y, width, height)
            return area if CYAN in area.values() and area == desktop.screenshot().area(x, y, width, height) else None
        area = wait_until(settled, timeout=10, what="the clock to show still text")

        strays = [(p, c) for p, c in area.items() if not is_mix(c, background)]
        self.assertEqual(strays[:5], [], "pixels that are neither desktop nor text nor shadow")
        cyan = {p for p, c in area.items() if c == CYAN}
        teal = {p for p, c in area.items() if c == TEAL}
        self.assertGreater(len(cyan), 50)
        self.assertGreater(len(teal), 20)
        # Each pixel of shadow that shows is the text's pixel moved right and down.
        shifted = sum((px - SHADOW_OFFSET, py - SHADOW_OFFSET) in cyan for px, py in teal)
        self.assertGreater(shifted / len(teal), 0.95)
        # Right of the text (its trailing space) lies the desktop itself.
        self.assertEqual(area[(x + width - 1, y)], background)
        return area

    def run_case(self, compositor):
        with Desktop(compositor=compositor, desktop_color=FIRST_DESKTOP) as desktop:
            clock = desktop.start_chronel()
            window = desktop.wait_for_clock(clock)
            self.check_clock_shows(desktop, window, FIRST_DESKTOP)

            # The copy stays as taken while the desktop changes under it.
            desktop.set_desktop_color(SECOND_DESKTOP)
            x, y, width, height = window.geometry()
            wait_until(lambda: desktop.screenshot().pixel(x + width + 5, y) == SECOND_DESKTOP,
                       timeout=10, what="the new desktop colour")
            self.assertEqual(desktop.screenshot().pixel(x + width - 1, y), FIRST_DESKTOP)

            # A click on the text (its first digits) takes the copy again,
            # with the window hidden.
            desktop.click(x + 8, y + height // 2)
            wait_until(lambda: desktop.screenshot().pixel(x + width - 1, y) == SECOND_DESKTOP,
                       timeout=10, what="the clock to take the desktop again")
            self.check_clock_shows(desktop, window, SECOND_DESKTOP)
            self.assertIsNone(clock.poll())

    def test_plain_desktop(self):
        self.run_case(compositor=False)

    def test_compositing_desktop(self):
        self.run_case(compositor=True)


if __name__ == "__main__":
    unittest.main()
