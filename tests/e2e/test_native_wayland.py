"""A Wayland session without XWayland: the clock starts as a native Wayland
window (it would otherwise look for an X server that is not there and end
with nothing shown) and says once, in its message window, what it cannot do
there. The compositor alone places the window: a drag on the text has the
compositor move it, and the store keeps the place it held, which the program
cannot learn there. Each session is weston or sway alone, nested on the
test's own Xvfb, whose screen is what the compositor shows and where xdotool
is real pointer input to it."""

import unittest

from backdrop import CYAN
from desktops import DesktopUnavailable
from harness import BINARY, TWIPS_PER_PIXEL, Desktop, wait_until
from menu_desktop import END, drag
from nested_desktops import SWAY_WITHOUT_XWAYLAND, WESTON_WITHOUT_XWAYLAND

TIMEOUT = 30
# How far around the text a window's box would show, pixels.
BOX_REACH = 6
# The message window's background, &H00C0C0C0.
LIGHT_GREY = (0xC0, 0xC0, 0xC0)
# Pixels: a window's worth, far more than a glyph's antialiasing or the next minute
# redrawn could give.
A_WINDOW = 5000
# The place in the store, pixels; where the compositor puts the window is its own choice.
STORED = (300, 200)
# The drag, pixels, in small steps: each motion event is a step the window
# follows once the compositor has the drag.
DRAG = (120, 80)
DRAG_STEPS = 40
# How far from the drag's aim the text may end, pixels, each way: sway takes
# the drag from where the pointer is when the clock hands it over, not from
# the press, and so leaves out up to five steps; weston was seen to end ten
# pixels beyond the aim.
NEAR_THE_AIM = 5 * max(abs(d) for d in DRAG) // DRAG_STEPS + 1


def ink_corner(screenshot, size):
    """The top-left corner of the bounding box of the text colour, or None."""
    points = [point for point, colour in screenshot.area(0, 0, *size).items() if colour == CYAN]
    if not points:
        return None
    return min(x for x, _ in points), min(y for _, y in points)


def box_around_the_text(screenshot, size):
    """The points near the text whose colour no mix of the text, its shadow
    and the black background gives: none of them has red. A few at most."""
    points = [point for point, colour in screenshot.area(0, 0, *size).items() if colour == CYAN]
    xs, ys = [x for x, _ in points], [y for _, y in points]
    left, top = max(min(xs) - BOX_REACH, 0), max(min(ys) - BOX_REACH, 0)
    right, bottom = min(max(xs) + BOX_REACH, size[0] - 1), min(max(ys) + BOX_REACH, size[1] - 1)
    area = screenshot.area(left, top, right - left + 1, bottom - top + 1)
    return [point for point, colour in sorted(area.items()) if colour[0]][:5]


class NativeWayland(unittest.TestCase):
    def check_session(self, compositor, qt_platform=None):
        with Desktop(window_manager=False) as desktop:
            try:
                socket = compositor.start(desktop)
            except DesktopUnavailable as reason:
                self.skipTest(f"{compositor.name} cannot run here: {reason}")
            stored = f"[Start]\nLeft={STORED[0] * TWIPS_PER_PIXEL}\nTop={STORED[1] * TWIPS_PER_PIXEL}\n"
            desktop.seed_store(stored)
            env = {name: value for name, value in desktop.env.items() if name != "DISPLAY"}
            env["WAYLAND_DISPLAY"] = socket
            if qt_platform:
                env["QT_QPA_PLATFORM"] = qt_platform
            desktop.assert_private_buses()
            clock = desktop._spawn("chronel", [str(BINARY)], env=env, cwd=desktop.start_folder)

            def colours():
                if clock.poll() is not None:
                    raise AssertionError(f"chronel ended with {clock.returncode}: {desktop.log_of('chronel')}")
                return list(desktop.screenshot().area(0, 0, *desktop.screen_size).values())
            message_shown = lambda: colours().count(LIGHT_GREY) > A_WINDOW
            # The message may cover the clock, and goes by itself after ten seconds.
            wait_until(message_shown, timeout=TIMEOUT, what="the message window")
            wait_until(lambda: not message_shown(), timeout=TIMEOUT, what="the message window to go")
            wait_until(lambda: CYAN in colours(), timeout=TIMEOUT, what="the clock's text")

            before = wait_until(lambda: ink_corner(desktop.screenshot(), desktop.screen_size), timeout=TIMEOUT,
                                what="the clock's text")
            # The pointer, which the compositor draws, away from the text.
            desktop.input(["xdotool", "mousemove", *(str(0 if at > size // 2 else size - 20)
                                                      for at, size in zip(before, desktop.screen_size))])
            wait_until(lambda: not box_around_the_text(desktop.screenshot(), desktop.screen_size), timeout=TIMEOUT,
                       what="the text on the compositor's background alone, with no box around it")
            # From a point of the text, which the window lies under, towards
            # the middle of the screen: the compositor placed the window.
            offset = tuple(d if at < size // 2 else -d for d, at, size in zip(DRAG, before, desktop.screen_size))
            drag(desktop, (before[0] + 2, before[1] + 2), offset, steps=DRAG_STEPS)
            aim = (before[0] + offset[0], before[1] + offset[1])

            def near_aim():
                at = ink_corner(desktop.screenshot(), desktop.screen_size)
                return at if at and all(abs(a - b) <= NEAR_THE_AIM for a, b in zip(aim, at)) else None
            after = wait_until(near_aim, timeout=TIMEOUT, what=f"the text moved from {before} to about {aim}")
            self.assertFalse(message_shown(), "the message came up again")

            # 終了 from the popup menu, opened on the text where it stands now.
            shown = desktop.screenshot().area(0, 0, *desktop.screen_size)
            desktop.input(["xdotool", "mousemove", str(after[0] + 2), str(after[1] + 2), "click", "3"])
            changed = lambda: sum(1 for point, colour in desktop.screenshot().area(0, 0, *desktop.screen_size).items()
                                  if shown[point] != colour)
            wait_until(lambda: changed() > A_WINDOW, timeout=TIMEOUT, what="the popup menu")
            choose_from_the_bottom = ["key", "Up"] * -END
            desktop.input(["xdotool", *choose_from_the_bottom, "key", "Return"])
            self.assertEqual(desktop.wait_for_exit(clock, timeout=TIMEOUT), 0)
            self.assertEqual({key: desktop.store()["Start"][key] for key in ("Left", "Top")},
                             {"Left": str(STORED[0] * TWIPS_PER_PIXEL), "Top": str(STORED[1] * TWIPS_PER_PIXEL)},
                             "the store no longer holds the place it held")

    def test_on_weston_the_clock_shows_itself_says_what_it_cannot_do_and_the_compositor_moves_it(self):
        self.check_session(WESTON_WITHOUT_XWAYLAND)

    def test_with_another_name_of_qts_wayland_platform_the_text_stands_on_the_background(self):
        self.check_session(WESTON_WITHOUT_XWAYLAND, qt_platform="wayland-egl")

    def test_on_sway_the_clock_shows_itself_says_what_it_cannot_do_and_the_compositor_moves_it(self):
        self.check_session(SWAY_WITHOUT_XWAYLAND)


if __name__ == "__main__":
    unittest.main()
