"""A stop request ends the clock at once whatever it is waiting for: its
popup menu, a modal dialog, or timedated's answer to the clock-set dialog's
OK (a polkit password prompt, here a mock SetTime that takes 8 s). Until
then the clock ticks; after it, the settings are saved whole and the
instance lock is free, so that the next start runs."""

import signal
import time
import unittest

from harness import Desktop, wait_until
from menu_desktop import ADJUST, SETTINGS, TIMEOUT, calls, choose, client_geometry, open_menu, \
    settings_dialog, start_clock, windows_named

TIMEDATE = "org.freedesktop.timedate1"
# Seconds the mock timedated takes to answer SetTime: far longer than the
# clock may take to end.
ANSWER_AFTER = 8
# The stop request's bound, seconds.
ENDS_WITHIN = 2
# OK's centre in the clock-set dialog's client area, in twips of its 4350 x 2925.
OK_AT = (1920 + 1125 / 2, 2310 + 435 / 2)


class StopWhileWaiting(unittest.TestCase):
    def start(self, desktop):
        # Seconds shown, so that the face changes every second; no alarm
        # rings into the test with a window of its own.
        desktop.seed_store("[Alarm]\nSet0=0\n[Other]\nFormat=1\n")
        desktop.assert_private_buses()
        clock = start_clock(desktop)
        # The start writes every key back, beside the two seeded.
        stored = wait_until(lambda: (lambda store: store if "Font" in store else None)(desktop.store()),
                            timeout=TIMEOUT, what="the settings written at start-up")
        return clock, stored

    def open_menu(self, desktop, clock):
        # Low on the text, so that the menu below leaves the face above the
        # pointer in sight.
        geometry = clock.geometry
        open_menu(desktop, clock, (geometry.x + 10, geometry.y + geometry.height * 3 // 4))

    def open_settings(self, desktop, clock):
        self.open_menu(desktop, clock)
        choose(desktop, SETTINGS)
        wait_until(lambda: settings_dialog(desktop, clock.process), timeout=TIMEOUT, what="the settings dialog")

    def press_ok_and_wait_for_timedated(self, desktop, clock):
        desktop.dbus_send(desktop.system_bus, TIMEDATE, "/org/freedesktop/timedate1",
                          "org.freedesktop.DBus.Mock.AddMethod", f"string:{TIMEDATE}", "string:SetTime",
                          "string:xbb", "string:", f"string:import time; time.sleep({ANSWER_AFTER})")
        self.open_menu(desktop, clock)
        choose(desktop, ADJUST)
        dialog = wait_until(lambda: windows_named(desktop, clock, "時計合わせ"), timeout=TIMEOUT,
                            what="the clock-set dialog")[0]
        _, _, width, height = dialog.geometry()
        desktop.x(["xdotool", "mousemove", "--window", dialog.id, str(round(width * OK_AT[0] / 4350)),
                   str(round(height * OK_AT[1] / 2925)), "click", "1"])
        wait_until(lambda: any(call.startswith("SetTime ") for call in calls(desktop, TIMEDATE)),
                   timeout=TIMEOUT, what="SetTime at timedated")

    def assert_ticks(self, desktop, clock):
        """The face above the menu's pointer shows two new seconds."""
        geometry = clock.geometry
        face = (geometry.x, geometry.y, geometry.width, geometry.height * 3 // 4)
        shown = desktop.screenshot().area(*face)
        for _ in range(2):
            shown = wait_until(lambda: (lambda now: now if now != shown else None)(desktop.screenshot().area(*face)),
                               timeout=TIMEOUT, what="the clock's seconds to change")

    def test_sigterm_ends_the_clock_with_its_store_saved_and_its_lock_free(self):
        waits = {
            "the popup menu": self.open_menu,
            "the settings dialog": self.open_settings,
            "timedated's answer to 時計合わせ": self.press_ok_and_wait_for_timedated,
        }
        for waiting, bring_about in waits.items():
            with self.subTest(waiting), Desktop() as desktop:
                clock, stored = self.start(desktop)
                bring_about(desktop, clock)
                self.assert_ticks(desktop, clock)

                desktop.store_file().unlink()
                desktop.signal(clock.process, signal.SIGTERM)
                asked = time.monotonic()
                self.assertEqual(desktop.wait_for_exit(clock.process, timeout=ENDS_WITHIN), 0)
                print(f"{waiting}: ended {time.monotonic() - asked:.2f} s after SIGTERM")
                self.assertEqual({section: set(keys) for section, keys in desktop.store().items()},
                                 {section: set(keys) for section, keys in stored.items()})

                again = desktop.start_chronel()
                desktop.wait_for_clock(again, timeout=TIMEOUT)


if __name__ == "__main__":
    unittest.main()
