"""The settings dialog opened from the clock's popup menu: "秒を表示" checked
and confirmed with OK turns the clock into one that shows seconds. The window
grows to the width of the seconds format's sizing text plus the shadow
offset, the clock ticks ten times a second, and the store holds format 5."""

import time
import unittest
from pathlib import Path

from harness import TWIPS_PER_PIXEL, Desktop, wait_until

CLOCK_FACE = ("Arial", 14)
DATE_TEMPLATE = "00/00/MMM 00:00 "
SECONDS_TEMPLATE = "00/00/MMM 00:00:00 "
SHADOW = 30 // TWIPS_PER_PIXEL

# The centre of "秒を表示" in the dialog's client area, twips.
SECONDS_BOX = (252 + 120, 2808 + 120)

# Main-thread wake-ups are counted over this many seconds: a clock that ticks
# once a second wakes about twice in it, one that ticks every 100 ms twenty
# times.
WAKE_SPAN = 2.0


class SecondsThroughTheSettingsDialog(unittest.TestCase):
    def test_seconds_checked_and_confirmed_make_a_seconds_clock(self):
        with Desktop() as desktop:
            clock = desktop.start_chronel()
            window = desktop.wait_for_clock(clock)
            x, y, width, height = window.geometry()
            self.assertEqual(width, desktop.label_size(*CLOCK_FACE, DATE_TEMPLATE)[0] + SHADOW)
            idle_wakeups = main_thread_wakeups(clock)

            desktop.click(x + width // 2, y + height // 2, button=3)
            wait_until(lambda: len(desktop.windows_of(clock)) > 1, timeout=10, what="the popup menu")
            desktop.x(["xdotool", "key", "--delay", "60", "Down", "Return"])
            dialog = wait_until(lambda: settings_dialog(desktop, clock), timeout=10, what="the settings dialog")
            left, top = client_corner(desktop, dialog)
            desktop.click(left + SECONDS_BOX[0] // TWIPS_PER_PIXEL, top + SECONDS_BOX[1] // TWIPS_PER_PIXEL)
            desktop.x(["xdotool", "key", "Return"])
            wait_until(lambda: not settings_dialog(desktop, clock), timeout=10, what="OK to close the dialog")

            grown = desktop.label_size(*CLOCK_FACE, SECONDS_TEMPLATE)[0] + SHADOW
            wait_until(lambda: window.geometry()[2] == grown, timeout=10,
                       what=f"the clock to grow to {grown} pixels")
            wait_until(lambda: desktop.store().get("Other", {}).get("Format") == "5", timeout=10,
                       what="format 5 in the store")

            # The seconds move on the screen, and the tick runs ten times a second.
            first = clock_pixels(desktop, window)
            wait_until(lambda: clock_pixels(desktop, window) != first, timeout=3, what="the seconds to move")
            self.assertLessEqual(idle_wakeups, 8, "the clock woke more than a once-a-second tick needs")
            self.assertGreaterEqual(main_thread_wakeups(clock), 15, "the clock does not tick every 100 ms")


def settings_dialog(desktop, clock):
    """The clock's visible window titled "機能設定", or None."""
    return next((window for window in desktop.windows_of(clock) if window.name() == "機能設定"), None)


def client_corner(desktop, window):
    """The top-left corner of a framed window's client area on the screen."""
    info = dict(line.strip().split(":", 1) for line in desktop.x(["xwininfo", "-id", window.id]).splitlines()
                if ":" in line)
    return int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"])


def clock_pixels(desktop, window):
    """The clock window's pixels as raw RGB."""
    path = desktop.folder / "clock.rgb"
    desktop.x(["import", "-window", window.id, f"rgb:{path}"])
    return Path(path).read_bytes()


def main_thread_wakeups(process):
    """How often the program's main thread was scheduled within WAKE_SPAN."""
    schedstat = Path(f"/proc/{process.pid}/task/{process.pid}/schedstat")
    before = int(schedstat.read_text().split()[2])
    time.sleep(WAKE_SPAN)
    return int(schedstat.read_text().split()[2]) - before


if __name__ == "__main__":
    unittest.main()
