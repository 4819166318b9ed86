"""The clock's text stands on the desktop itself. Under a compositing manager
(xcompmgr) the window is translucent: a new wallpaper, a window moved away
and a drag all show the desktop behind the text at once, and the clock
changes mode by itself when the compositor stops and starts again. Without
one the clock stands on a copy, which follows a wallpaper set with feh and
is taken again at a click. At a device-pixel ratio of 2 the desktop behind
the text lines up pixel for pixel and the text is drawn at the device's
resolution."""

import subprocess
import unittest

from backdrop import CYAN, SHADOW_OFFSET, TEAL, coded_pixel, coded_wallpaper, wait_until_clock_shows
from harness import SCREEN_SIZE, Desktop, wait_until
from menu_desktop import TIMEOUT, client_geometry

FIRST_DESKTOP = (0x33, 0x66, 0x99)
NOT_YET_DRAWN = (0, 0, 0)     # the screen of a session whose wallpaper comes later
OTHER_WINDOW = (0xFF, 0x00, 0x00)  # an xlogo window all in red
# The glyphs shown decide how many of the shadow's pixels come out in its
# pure colour, where the text's antialiasing and the shadow's differ by a
# shade: the clock shows one and the same time in every run.
SHOWN_TIME = "2026-12-20 11:54:58"


class ClockOnTheDesktop(unittest.TestCase):
    compositor = False
    desktop_color = FIRST_DESKTOP
    extra_env = {}

    def setUp(self):
        self.desktop = Desktop(compositor=self.compositor, desktop_color=self.desktop_color)
        self.desktop.__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        self.coded = coded_wallpaper(self.desktop.folder, SCREEN_SIZE)
        self.clock = self.desktop.start_chronel(faketime=SHOWN_TIME, extra_env=self.extra_env)
        self.window = self.desktop.wait_for_clock(self.clock)

    def shown_area(self):
        geometry = client_geometry(self.desktop, self.window.id)
        return geometry, self.desktop.screenshot().area(geometry.x, geometry.y, geometry.width, geometry.height)

    def wait_until_it_shows(self, background_at, what):
        """Waits until the window is its text and shadow over
        `background_at(x, y)` and nothing else; the area it showed."""
        return wait_until_clock_shows(self.desktop, self.window.id, background_at, what)[1]

    def assert_text_over_its_shadow(self, area, background_at):
        """The text stands in front of its shadow, both antialiased: their
        edges blend into the desktop (the strays check has proved that every
        such pixel is a mix of the desktop there, text and shadow, so no
        fringe of another colour)."""
        cyan = {p for p, c in area.items() if c == CYAN}
        teal = {p for p, c in area.items() if c == TEAL}
        self.assertGreater(len(cyan), 50)
        self.assertGreater(len(teal), 20)
        edges = [p for p, c in area.items() if c not in (CYAN, TEAL, background_at(*p))]
        self.assertGreater(len(edges), len(cyan) // 4, "the text is not antialiased")
        # Each pixel of shadow that shows is the text's pixel moved right and down.
        ratio = self.extra_env.get("QT_SCALE_FACTOR", "1")
        offset = SHADOW_OFFSET * int(ratio)
        shifted = sum((px - offset, py - offset) in cyan for px, py in teal)
        self.assertGreater(shifted / len(teal), 0.95)

    def other_window_over(self, geometry):
        """An xlogo window of another program over the clock's place; its id."""
        other = subprocess.Popen(["xlogo", "-bg", "red", "-fg", "red", "-geometry",
                                  f"120x120+{geometry.x + 20}+{geometry.y}"],
                                 env=self.desktop.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(other.wait, timeout=10)
        self.addCleanup(other.kill)
        search = ["xdotool", "search", "--onlyvisible", "--classname", "xlogo"]
        window = wait_until(lambda: subprocess.run(search, env=self.desktop.env, stdout=subprocess.PIPE,
                                                   stderr=subprocess.DEVNULL).stdout.split(),
                            timeout=TIMEOUT, what="the other window")[0].decode()
        wait_until(lambda: self.desktop.screenshot().pixel(geometry.x + 60, geometry.y + 60) == OTHER_WINDOW,
                   timeout=TIMEOUT, what="the other window on the screen")
        return window


class LiveDesktop(ClockOnTheDesktop):
    compositor = True

    def test_a_new_wallpaper_shows_behind_the_text_at_once(self):
        area = self.wait_until_it_shows(lambda x, y: FIRST_DESKTOP, "the first desktop behind the text")
        self.assert_text_over_its_shadow(area, lambda x, y: FIRST_DESKTOP)
        self.assertEqual(self.window.net_wm_state().count("_NET_WM_STATE_SKIP_TASKBAR"), 1)
        self.desktop.set_wallpaper(self.coded)
        self.wait_until_it_shows(coded_pixel, "the new wallpaper behind the text, with no click")

    def test_a_window_that_leaves_the_clock_leaves_nothing_behind(self):
        self.desktop.set_wallpaper(self.coded)
        geometry, _ = self.shown_area()
        other = self.other_window_over(geometry)
        # A click raises the clock over the other window and, without a
        # compositor, would copy it.
        self.desktop.click(geometry.x + 8, geometry.y + geometry.height // 2)
        wait_until(lambda: OTHER_WINDOW in self.shown_area()[1].values(), timeout=TIMEOUT,
                   what="the other window behind the text")
        self.desktop.x(["xdotool", "windowmove", other, "600", "500", "mousemove", "1000", "700"])
        self.wait_until_it_shows(coded_pixel, "the desktop where the other window was")

    def test_during_a_drag_the_desktop_shows_behind_the_text(self):
        self.desktop.set_wallpaper(self.coded)
        geometry, _ = self.shown_area()
        x, y = geometry.x + 8, geometry.y + geometry.height // 2
        self.desktop.x(["xdotool", "mousemove", str(x), str(y), "mousedown", "1"])
        try:
            for step in range(1, 9):
                self.desktop.x(["xdotool", "mousemove", str(x + 30 * step), str(y + 20 * step)])
                wait_until(lambda: self.desktop.x(["xdotool", "getmouselocation"]).startswith(
                    f"x:{x + 30 * step} y:{y + 20 * step} "), timeout=TIMEOUT, what="the pointer")
            wait_until(lambda: client_geometry(self.desktop, self.window.id).x > geometry.x + 100,
                       timeout=TIMEOUT, what="the clock to follow the pointer")
            self.wait_until_it_shows(coded_pixel, "the desktop behind the text while it is dragged")
        finally:
            self.desktop.x(["xdotool", "mouseup", "1"])

    def test_the_clock_follows_the_compositor_stopping_and_starting(self):
        self.desktop.set_wallpaper(self.coded)
        self.wait_until_it_shows(coded_pixel, "the desktop behind the translucent clock")
        place = client_geometry(self.desktop, self.window.id)
        for composited in (False, True, False):
            if composited:
                self.desktop.start_compositor()
            else:
                self.desktop.stop_compositor()
            depth = 32 if composited else 24
            self.window = wait_until(lambda: (w := self.desktop.clock_window(self.clock)) and w.depth() == depth and w,
                                     timeout=TIMEOUT, what=f"a clock window of depth {depth}")
            self.wait_until_it_shows(coded_pixel, f"the desktop behind the clock, composited: {composited}")
            self.assertEqual(client_geometry(self.desktop, self.window.id), place)
        self.assertIsNone(self.clock.poll())


class CopiedDesktop(ClockOnTheDesktop):
    desktop_color = NOT_YET_DRAWN

    def test_a_wallpaper_set_after_the_start_is_copied(self):
        area = self.wait_until_it_shows(lambda x, y: NOT_YET_DRAWN, "the clock on the bare screen")
        self.assert_text_over_its_shadow(area, lambda x, y: NOT_YET_DRAWN)
        self.desktop.set_wallpaper(self.coded)
        self.wait_until_it_shows(coded_pixel, "the wallpaper in the copy, with no click")

    def test_a_click_copies_whatever_lies_under_the_clock(self):
        self.desktop.set_wallpaper(self.coded)
        self.wait_until_it_shows(coded_pixel, "the wallpaper in the copy")
        geometry, _ = self.shown_area()
        self.other_window_over(geometry)
        self.desktop.click(geometry.x + 8, geometry.y + geometry.height // 2)
        wait_until(lambda: OTHER_WINDOW in self.shown_area()[1].values(), timeout=TIMEOUT,
                   what="the other window in the copy")
        self.assertIsNone(self.clock.poll())


class DevicePixelRatioTwo:
    extra_env = {"QT_SCALE_FACTOR": "2"}
    desktop_color = FIRST_DESKTOP

    def test_the_desktop_lines_up_and_the_text_is_drawn_at_device_resolution(self):
        self.desktop.set_wallpaper(self.coded)
        area = self.wait_until_it_shows(coded_pixel, "the desktop behind the text, pixel for pixel")
        self.assert_text_over_its_shadow(area, coded_pixel)
        # Text scaled up from half the resolution would be made of 2 x 2
        # blocks of one colour; text drawn at the device's resolution is not.
        geometry, _ = self.shown_area()
        blocks = [[area[(geometry.x + 2 * bx + dx, geometry.y + 2 * by + dy)] for dx in (0, 1) for dy in (0, 1)]
                  for bx in range(geometry.width // 2) for by in range(geometry.height // 2)]
        inked = [block for block in blocks if CYAN in block or TEAL in block]
        mixed = [block for block in inked if len(set(block)) > 1]
        self.assertGreater(len(mixed) / len(inked), 0.3)


class CopiedDesktopAtRatioTwo(DevicePixelRatioTwo, ClockOnTheDesktop):
    pass


class LiveDesktopAtRatioTwo(DevicePixelRatioTwo, ClockOnTheDesktop):
    compositor = True


if __name__ == "__main__":
    unittest.main()
