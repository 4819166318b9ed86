"""The clock as a desktop widget on one desktop of desktops.py, named by
CHRONEL_DESKTOP (CMake makes one test of each, e2e/desktop/<name>): it stays
below a window that overlaps it, also after a click and a menu on it, while
its dialog comes up above such a window; it takes no focus; it stays on the screen when the workspace changes and out of
every task list; it stands where it is stored, a drag moves it and the saved
place is where it stands; no compositor draws a box or a shadow around it; a
first start keeps it clear of a panel; and a monitor that goes away and comes
back takes it along.

    CHRONEL_DESKTOP=openbox-picom python3 desktop_matrix.py

A desktop that cannot run here ends the run with SKIPPED (77) and the reason.
"""

import os
import subprocess
import sys
import unittest

from backdrop import coded_pixel, coded_wallpaper, wait_until_clock_shows
from desktop_window import show_desktop_window, show_top_panel
from desktops import DESKTOPS, DesktopUnavailable
from harness import TWIPS_PER_PIXEL, Desktop, Window, wait_until
from menu_desktop import (SETTINGS, TIMEOUT, Clock, Geometry, choose, client_geometry, drag, focused_window, open_menu,
                          popup_menus, settings_dialog)

SKIPPED = 77
KIND = DESKTOPS[os.environ.get("CHRONEL_DESKTOP", "openbox")]
# A colour no wallpaper pixel, text or shadow has: the window that overlaps the clock.
COVER = (0xFF, 0x00, 0x80)
# How far around the clock a compositor's shadow or frame would reach, pixels.
SHADOW_REACH = 24
# Seconds into a minute: the clock's first redraw of its own is most of a
# minute away, so the text seen before it is the first one.
EARLY_IN_A_MINUTE = "@2026-12-31 18:40:05"
# A panel along the top of the screen, pixels.
PANEL_HEIGHT = 40

unavailable = []


def show_wallpaper(desktop, image, clients):
    """The wallpaper as the root's pixmap and in a desktop-icons window over
    it, which the clock must stand above: KWin and mutter paint no root
    pixmap."""
    desktop.set_wallpaper(image)
    show_desktop_window(desktop, image, clients)


def place(left, top):
    return f"[Start]\nLeft={left * TWIPS_PER_PIXEL}\nTop={top * TWIPS_PER_PIXEL}\n"


class DesktopCase(unittest.TestCase):
    """A desktop of the kind under test, with the coded wallpaper."""
    screen_size = (1024, 768)
    monitors = ()
    wallpaper_first = True

    def setUp(self):
        refusal = getattr(KIND, "refuses", {}).get(self._testMethodName)
        if refusal:
            self.skipTest(f"{KIND.name} refuses it: {refusal}")
        self.desktop = Desktop(window_manager=False, screen_size=self.screen_size, monitors=self.monitors)
        self.desktop.__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        try:
            display = KIND.start(self.desktop)
        except DesktopUnavailable as reason:
            unavailable.append(str(reason))
            raise unittest.SkipTest(f"{KIND.name} cannot run here: {reason}") from None
        self.addCleanup(KIND.stop, self.desktop)
        self.clients = {**self.desktop.env, "DISPLAY": display}
        if self.wallpaper_first:
            self.show_the_wallpaper()
        # The windows are on the desktop's display from here on; pointer
        # input and screenshots stay on the X server's own.
        self.desktop.env["DISPLAY"] = display

    def show_the_wallpaper(self):
        wallpaper = coded_wallpaper(self.desktop.folder, self.desktop.screen_size)
        if hasattr(KIND, "set_wallpaper"):
            KIND.set_wallpaper(self.desktop, wallpaper)
        else:
            show_wallpaper(self.desktop, wallpaper, self.clients)

    # -- the clock and other windows ---------------------------------------

    def start_clock(self, stored=None, faketime=None, env=None):
        if stored is not None:
            self.desktop.seed_store(stored)
        process = self.desktop.start_chronel(faketime=faketime,
                                             extra_env={**(env or {}), "DISPLAY": self.clients["DISPLAY"]})
        window = self.desktop.wait_for_clock(process, timeout=TIMEOUT)
        wait_until(self.desktop.store_file().exists, timeout=TIMEOUT, what="the settings written at start-up")
        return process, window

    def stop_clock(self, process):
        """Ends the clock as the session does; the stored place, pixels."""
        self.desktop.signal(process)
        self.assertEqual(self.desktop.wait_for_exit(process, timeout=TIMEOUT), 0)
        stored = self.desktop.store()["Start"]
        return round(float(stored["Left"]) / TWIPS_PER_PIXEL), round(float(stored["Top"]) / TWIPS_PER_PIXEL)

    def open_window(self, x, y, width, height):
        """A normal window in the COVER colour, as the window manager placed
        it and once it has the focus."""
        colour = "#%02x%02x%02x" % COVER
        self.desktop._spawn("xlogo", ["xlogo", "-title", "cover", "-geometry", f"{width}x{height}+{x}+{y}",
                                      "-bg", colour, "-fg", colour], env=self.clients)
        window = wait_until(lambda: self.windows_named("cover"), timeout=TIMEOUT, what="the window")[0]
        self.desktop.x(["xdotool", "windowactivate", "--sync", window.id])
        wait_until(lambda: focused_window(self.desktop) == window.id, timeout=TIMEOUT, what="the window's focus")
        return window

    def windows_named(self, title):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"], env=self.clients,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=TIMEOUT)
        return [Window(self.desktop, line) for line in found.stdout.decode().split()]

    def where(self, window):
        geometry = client_geometry(self.desktop, window.id)
        return geometry.x, geometry.y

    def assert_covered(self, clock, cover, what):
        """Waits until the part of the clock under the window shows the window only."""
        c, w = client_geometry(self.desktop, clock.id), client_geometry(self.desktop, cover.id)
        left, top = max(c.x, w.x), max(c.y, w.y)
        right, bottom = min(c.x + c.width, w.x + w.width), min(c.y + c.height, w.y + w.height)
        self.assertTrue(left < right and top < bottom, f"the window {w} does not overlap the clock {c}")
        overlap = Geometry(left, top, right - left, bottom - top)
        area = lambda: self.desktop.screenshot().area(overlap.x, overlap.y, overlap.width, overlap.height)
        try:
            wait_until(lambda: set(area().values()) == {COVER}, timeout=TIMEOUT, what=what)
        except AssertionError:
            raise AssertionError(f"{what}: the clock shows through at "
                                 f"{[p for p, colour in area().items() if colour != COVER][:5]}") from None

    def skip_unless_on_the_x_server(self, why):
        """Skips a check that needs the desktop to manage the Xvfb itself, not
        a display of its own (a nested compositor's XWayland)."""
        if self.clients["DISPLAY"] != self.desktop.display:
            self.skipTest(f"{KIND.name} runs nested: {why}")

    def where_it_stands(self, clock, at, what):
        wait_until(lambda: self.where(clock) == at, timeout=TIMEOUT, what=f"the clock {what} at {at}")


class ClockOnTheDesktop(DesktopCase):

    def test_the_clock_stays_below_a_window_over_it_and_takes_no_focus(self):
        cover = self.open_window(200, 150, 300, 200)
        cover_at = client_geometry(self.desktop, cover.id)
        # The clock's right part lies under the window, its left part clear of it.
        process, clock = self.start_clock(place(cover_at.x - 60, cover_at.y + 40))
        self.assert_covered(clock, cover, "the window over the clock that started under it")
        self.assertEqual(focused_window(self.desktop), cover.id, "the clock took the focus at start")
        self.assertNotIn("_NET_WM_STATE_DEMANDS_ATTENTION", clock.net_wm_state())

        at = self.where(clock)
        text = (at[0] + 10, at[1] + client_geometry(self.desktop, clock.id).height // 2)
        self.desktop.click(*text)
        # The menu opens once the clock has had the click: both are done then.
        menus = lambda: set(popup_menus(self.desktop, Clock(process, clock, None)))
        before = menus()
        self.desktop.click(*text, button=3)
        wait_until(lambda: menus() - before, timeout=TIMEOUT, what="the popup menu")
        self.desktop.x(["xdotool", "key", "Escape"])
        wait_until(lambda: not menus() - before, timeout=TIMEOUT, what="the popup menu to close")
        self.assert_covered(clock, cover, "the window over the clock after a click and a menu on the clock")

    def test_a_dialog_of_the_clock_comes_up_above_the_window_under_it(self):
        # The dialog opens right under the clock, where the focused window lies.
        cover = self.open_window(250, 260, 500, 400)
        process, clock = self.start_clock(place(300, 200))
        height = client_geometry(self.desktop, clock.id).height
        open_menu(self.desktop, Clock(process, clock, None), (310, 200 + height // 2))
        choose(self.desktop, SETTINGS)
        dialog = wait_until(lambda: settings_dialog(self.desktop, process), timeout=TIMEOUT, what="the settings dialog")
        area = client_geometry(self.desktop, dialog.id)
        self.assertTrue(area.y < client_geometry(self.desktop, cover.id).y + 400, area)
        shows_cover = lambda: COVER in self.desktop.screenshot().area(area.x, area.y, area.width, area.height).values()
        wait_until(lambda: not shows_cover(), timeout=TIMEOUT, what="the dialog above the window")

    def test_the_clock_stays_on_the_screen_on_every_workspace_and_out_of_task_lists(self):
        if not KIND.workspaces:
            self.skipTest(f"{KIND.name} has no workspaces")
        own_workspaces = getattr(KIND, "workspace_switch", None)
        if not own_workspaces:
            # A user's desktop has its workspaces before the clock starts.
            self.desktop.x(["xdotool", "set_num_desktops", "2"])
            wait_until(lambda: int(self.desktop.x(["xdotool", "get_num_desktops"])) >= 2, timeout=TIMEOUT,
                       what="a second workspace")
        process, clock = self.start_clock(place(300, 200))
        wait_until_clock_shows(self.desktop, clock.id, coded_pixel, "the clock", timeout=TIMEOUT)
        if own_workspaces:
            # The compositor's own switch, seen done when a window of the
            # first workspace has gone from the screen.
            cover = client_geometry(self.desktop, self.open_window(600, 400, 100, 100).id)
            middle = (cover.x + cover.width // 2, cover.y + cover.height // 2)
            KIND.switch_to_second_workspace(self.desktop)
            wait_until(lambda: self.desktop.screenshot().pixel(*middle) != COVER, timeout=TIMEOUT,
                       what="the first workspace's window gone with the switch")
        else:
            self.desktop.x(["xdotool", "set_desktop", "1"])
            wait_until(lambda: self.desktop.x(["xdotool", "get_desktop"]).strip() == "1", timeout=TIMEOUT,
                       what="the switch to the second workspace")
        wait_until_clock_shows(self.desktop, clock.id, coded_pixel, "the clock on the second workspace",
                               timeout=TIMEOUT)
        states = Window(self.desktop, clock.id).net_wm_state()
        self.assertTrue({"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"} <= set(states), states)

    def test_the_clock_stands_where_it_is_stored_and_saves_where_a_drag_put_it(self):
        self.drag_and_save((120, 80), steps=10)

    def test_a_drag_in_small_steps_moves_the_clock_all_the_way(self):
        # Steps of 4, 3 pixels, as a slow hand gives: the pointer stays on
        # the 24-pixel text also where it has the pointer's events only while
        # over it (sway).
        self.drag_and_save((120, 90), steps=30)

    def test_a_session_end_during_a_drag_saves_where_the_drag_put_it(self):
        # The toolkit hears of the window's place only at the release. Small
        # steps, as in the check above, for sway.
        self.addCleanup(self.desktop.input, ["xdotool", "mouseup", "1"])
        self.drag_and_save((120, 90), steps=30, release=False)

    def drag_and_save(self, offset, steps, release=True):
        process, clock = self.start_clock(place(300, 200))
        wait_until(lambda: self.where(clock) == (300, 200), timeout=TIMEOUT, what="the clock at its stored place")
        # A user drags the text once it is seen.
        wait_until_clock_shows(self.desktop, clock.id, coded_pixel, "the clock", timeout=TIMEOUT)
        height = client_geometry(self.desktop, clock.id).height
        drag(self.desktop, (310, 200 + height // 2), offset, steps, release)
        aim = (300 + offset[0], 200 + offset[1])
        wait_until(lambda: self.where(clock) == aim, timeout=TIMEOUT, what="the clock where it was dragged")
        self.assertEqual(self.stop_clock(process), aim)

    def test_a_first_start_shows_the_whole_text_below_a_top_panel(self):
        self.skip_unless_on_the_x_server("its panels are its own, not docks of the X server")
        show_top_panel(self.desktop, PANEL_HEIGHT, self.clients)
        process, clock = self.start_clock()
        wait_until(lambda: self.where(clock)[1] >= PANEL_HEIGHT, timeout=TIMEOUT, what="the clock below the panel")
        self.assertEqual(self.where(clock), (80 // TWIPS_PER_PIXEL, PANEL_HEIGHT))

    def test_no_box_or_shadow_stands_around_the_clock_from_its_first_second(self):
        process, clock = self.start_clock(place(300, 200), faketime=EARLY_IN_A_MINUTE)
        geometry, _ = wait_until_clock_shows(self.desktop, clock.id, coded_pixel, "the text over the desktop",
                                             timeout=TIMEOUT)
        ring = self.desktop.screenshot().area(geometry.x - SHADOW_REACH, geometry.y - SHADOW_REACH,
                                              geometry.width + 2 * SHADOW_REACH, geometry.height + 2 * SHADOW_REACH)
        boxed = [(point, colour) for point, colour in sorted(ring.items())
                 if not (geometry.x <= point[0] < geometry.x + geometry.width
                         and geometry.y <= point[1] < geometry.y + geometry.height)
                 and colour != coded_pixel(*point)]
        self.assertEqual(boxed[:5], [], "pixels around the clock are not the wallpaper")


class ClockAsTheFirstWindow(DesktopCase):
    """A nested compositor whose XWayland has no window before the clock's:
    GNOME on Wayland starts XWayland for the first X client, often the
    clock."""
    wallpaper_first = False
    # What the user's session sets for Qt.
    user_env = {}

    def test_the_clock_shows_when_it_is_the_first_window_of_the_display(self):
        if self.clients["DISPLAY"] == self.desktop.display:
            self.skipTest(f"{KIND.name} manages the X server itself: its own windows come first")
        process, clock = self.start_clock(place(300, 200), env=self.user_env)
        self.show_the_wallpaper()
        wait_until_clock_shows(self.desktop, clock.id, coded_pixel, "the clock over the desktop", timeout=TIMEOUT)


class ClockAsTheFirstWindowWithoutSharedMemory(ClockAsTheFirstWindow):
    """The same, where the user turned Qt's shared memory off."""
    user_env = {"QT_XCB_NO_MITSHM": "1"}


class ClockOnTwoMonitors(DesktopCase):
    # Two monitors side by side, the left one the primary.
    screen_size = (2048, 768)
    monitors = (("left", 0, 0, 1024, 768), ("right", 1024, 0, 1024, 768))

    def skip_unless_monitors_are_shown(self):
        if getattr(KIND, "no_monitors", ""):
            self.skipTest(KIND.no_monitors)
        self.skip_unless_on_the_x_server("its monitors are its own, not those xrandr makes of the X server's screen")

    def assert_a_first_start_stands_with_a_panel_on(self, monitor, at):
        """A first start, at the default place on the left monitor, stands
        at `at` with a top panel on the monitor of that index."""
        # Every window manager knows the primary monitor, which holds the
        # screen's output; not every one knows the other.
        if monitor == 0:
            self.skip_unless_on_the_x_server("its panels are its own, not docks of the X server")
        else:
            self.skip_unless_monitors_are_shown()
        name, left, _, width, _ = self.monitors[monitor]
        show_top_panel(self.desktop, PANEL_HEIGHT, self.clients, left=left, width=width)
        process, clock = self.start_clock()
        self.where_it_stands(clock, at, f"with a panel on the {name} monitor")

    def test_a_first_start_shows_the_whole_text_below_a_top_panel_of_its_monitor(self):
        self.assert_a_first_start_stands_with_a_panel_on(0, (80 // TWIPS_PER_PIXEL, PANEL_HEIGHT))

    def test_a_top_panel_of_the_other_monitor_leaves_a_first_start_where_it_is(self):
        self.assert_a_first_start_stands_with_a_panel_on(1, (80 // TWIPS_PER_PIXEL, 80 // TWIPS_PER_PIXEL))

    def test_a_monitor_taken_away_and_back_takes_the_clock_along_and_its_place_is_kept(self):
        self.skip_unless_monitors_are_shown()
        process, clock = self.start_clock(place(1400, 200))
        self.where_it_stands(clock, (1400, 200), "on the right monitor")
        self.desktop.delete_monitor("right")
        self.where_it_stands(clock, (80 // TWIPS_PER_PIXEL, 80 // TWIPS_PER_PIXEL), "on the left monitor")
        # A save meanwhile: the settings dialog's OK.
        open_menu(self.desktop, Clock(process, clock, None), (15, 15))
        choose(self.desktop, SETTINGS)
        dialog = wait_until(lambda: settings_dialog(self.desktop, process), timeout=TIMEOUT, what="the settings dialog")
        self.desktop.x(["xdotool", "windowactivate", "--sync", dialog.id, "key", "Return"])
        wait_until(lambda: not settings_dialog(self.desktop, process), timeout=TIMEOUT, what="OK to close the dialog")
        stored = self.desktop.store()["Start"]
        self.assertEqual((stored["Left"], stored["Top"]), (str(1400 * TWIPS_PER_PIXEL), str(200 * TWIPS_PER_PIXEL)))
        _, *right = self.monitors[1]
        self.desktop.set_monitor("right", *right)
        self.where_it_stands(clock, (1400, 200), "back on the right monitor")


def main():
    result = unittest.main(exit=False, verbosity=2).result
    if unavailable and not result.failures and not result.errors:
        print(f"SKIPPED: {KIND.name}: {unavailable[0]}")
        sys.exit(SKIPPED)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
