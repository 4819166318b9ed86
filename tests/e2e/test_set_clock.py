"""The clock-set dialog of the real clock under openbox, against the private
"system" bus's timedated mock: OK asks timedated to set the time and then the
date, interactively, in microseconds of UTC from the local fields; a refusal
leaves the dialog open behind a message box."""

import re
import time
import unittest

from harness import Desktop, wait_until
from menu_desktop import TIMEOUT, calls, choose, open_menu, start_clock, windows_named

ADJUST = 2  # 時計合わせ, second from the top
TITLE = "時計合わせ"
TIMEDATE = "org.freedesktop.timedate1"
# Nine hours from UTC: fields read as UTC would be far from the real time.
ZONE = "Asia/Tokyo"
SET_TIME = re.compile(r"SetTime (-?\d+) (True|False) (True|False)")
# OK's centre in the dialog's client area, in twips of its 4350 x 2925.
OK_AT = (1920 + 1125 / 2, 2310 + 435 / 2)


class ClockSetDialogTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop()
        self.desktop.__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        self.desktop.env["TZ"] = ZONE
        # No alarm may ring into the test with a window of its own.
        self.desktop.store_file().parent.mkdir(parents=True, exist_ok=True)
        self.desktop.store_file().write_text("[Alarm]\nSet0=0\n", encoding="utf-8")
        self.desktop.assert_private_buses()
        self.clock = start_clock(self.desktop)

    def set_time_calls(self):
        """(usec, relative, interactive) of each SetTime timedated received."""
        return [(int(usec), relative, interactive)
                for usec, relative, interactive in
                (match.groups() for match in map(SET_TIME.fullmatch, calls(self.desktop, TIMEDATE)) if match)]

    def refuse_set_time(self, error):
        code = f"raise dbus.exceptions.DBusException('refused', name='{error}')"
        self.desktop.dbus_send(self.desktop.system_bus, TIMEDATE, "/org/freedesktop/timedate1",
                               "org.freedesktop.DBus.Mock.AddMethod", f"string:{TIMEDATE}", "string:SetTime",
                               "string:xbb", "string:", f"string:{code}")

    def open_dialog(self):
        open_menu(self.desktop, self.clock, self.clock.text)
        choose(self.desktop, ADJUST)
        return wait_until(lambda: windows_named(self.desktop, self.clock, TITLE), timeout=TIMEOUT,
                          what="the clock-set dialog")[0]

    def press_ok(self, dialog):
        _, _, width, height = dialog.geometry()
        self.desktop.x(["xdotool", "mousemove", "--window", dialog.id, str(round(width * OK_AT[0] / 4350)),
                        str(round(height * OK_AT[1] / 2925)), "click", "1"])

    def press(self, window, key):
        self.desktop.x(["xdotool", "windowactivate", window.id])
        wait_until(lambda: self.desktop.x(["xdotool", "getactivewindow"]).strip() == window.id,
                   timeout=TIMEOUT, what="the window to take the focus")
        self.desktop.x(["xdotool", "key", key])

    def test_ok_sets_time_then_date_through_timedated(self):
        dialog = self.open_dialog()
        self.press_ok(dialog)
        wait_until(lambda: not windows_named(self.desktop, self.clock, TITLE), timeout=TIMEOUT,
                   what="OK to close the dialog")

        sent = self.set_time_calls()
        self.assertEqual(len(sent), 2, sent)
        for usec, relative, interactive in sent:
            # Time: today at the time it opened; date: today at the time of day.
            self.assertLess(abs(usec / 1e6 - time.time()), 120, usec)
            self.assertEqual((relative, interactive), ("False", "True"))

    def test_refusal_shows_a_message_and_keeps_the_dialog(self):
        for error in ("org.freedesktop.timedate1.AutomaticTimeSyncEnabled",
                      "org.freedesktop.DBus.Error.AccessDenied"):
            with self.subTest(error):
                self.refuse_set_time(error)
                before = len(self.set_time_calls())
                dialog = self.open_dialog()
                shown = {window.id for window in self.desktop.windows_of(self.clock.process)}
                self.press_ok(dialog)

                box = wait_until(lambda: [window for window in self.desktop.windows_of(self.clock.process)
                                          if window.id not in shown], timeout=TIMEOUT, what="a message box")[0]
                # The time was refused: the date is not tried.
                self.assertEqual(len(self.set_time_calls()) - before, 1)
                self.press(box, "Return")
                wait_until(lambda: box.id not in {w.id for w in self.desktop.windows_of(self.clock.process)},
                           timeout=TIMEOUT, what="the message box to close")
                self.assertEqual([w.id for w in windows_named(self.desktop, self.clock, TITLE)], [dialog.id])

                self.press(dialog, "Escape")
                wait_until(lambda: not windows_named(self.desktop, self.clock, TITLE), timeout=TIMEOUT,
                           what="Esc to close the dialog")
                self.assertEqual(len(self.set_time_calls()) - before, 1)


if __name__ == "__main__":
    unittest.main()
