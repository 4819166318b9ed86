"""The settings dialog opened from the clock's popup menu: "秒を表示" checked
and confirmed with OK turns the clock into one that shows seconds. The window
grows to the width of the seconds format's sizing text plus the shadow
offset, the seconds move on every second while the clock still wakes only
once a second, and the store holds format 5."""

import time
import unittest
from pathlib import Path

from harness import TWIPS_PER_PIXEL, Desktop, wait_until
from menu_desktop import turn_on_seconds

CLOCK_FACE = ("Arial", 14)
DATE_TEMPLATE = "00/00/MMM 00:00 "
SECONDS_TEMPLATE = "00/00/MMM 00:00:00 "
SHADOW = 30 // TWIPS_PER_PIXEL

# Main-thread wake-ups are counted over this many seconds: a clock that ticks
# once a second wakes a few times in it, one that ticks every 100 ms twenty
# times.
WAKE_SPAN = 2.0


class SecondsThroughTheSettingsDialog(unittest.TestCase):
    def test_seconds_checked_and_confirmed_make_a_seconds_clock(self):
        with Desktop() as desktop:
            clock = desktop.start_chronel()
            window = desktop.wait_for_clock(clock)
            x, y, width, height = window.geometry()
            self.assertEqual(width, desktop.label_size(*CLOCK_FACE, DATE_TEMPLATE)[0] + SHADOW)
            # The start-up's last work (the first tick reaches the system bus)
            # is over once a second, and with it a tick, passes with two
            # wake-ups at most.
            wait_until(lambda: main_thread_wakeups(clock, 1.0) <= 2, timeout=10, what="the clock to settle")
            idle_wakeups = main_thread_wakeups(clock)

            turn_on_seconds(desktop, clock, (x + width // 2, y + height // 2))

            grown = desktop.label_size(*CLOCK_FACE, SECONDS_TEMPLATE)[0] + SHADOW
            wait_until(lambda: window.geometry()[2] == grown, timeout=10,
                       what=f"the clock to grow to {grown} pixels")
            wait_until(lambda: desktop.store().get("Other", {}).get("Format") == "5", timeout=10,
                       what="format 5 in the store")

            # The seconds move on the screen, second after second, from a tick
            # that still comes once a second.
            for _ in range(2):
                shown = clock_pixels(desktop, window)
                wait_until(lambda: clock_pixels(desktop, window) != shown, timeout=3, what="the seconds to move")
            self.assertLessEqual(idle_wakeups, 8, "the clock woke more than a once-a-second tick needs")
            self.assertLessEqual(main_thread_wakeups(clock), 8, "with seconds shown, the clock wakes more often")


def clock_pixels(desktop, window):
    """The clock window's pixels as raw RGB."""
    path = desktop.folder / "clock.rgb"
    desktop.x(["import", "-window", window.id, f"rgb:{path}"])
    return Path(path).read_bytes()


def main_thread_wakeups(process, span=WAKE_SPAN):
    """How often the program's main thread woke up from a wait of its own
    within `span` seconds: its voluntary context switches, one for each
    time it went back to waiting. Preemption by other work on a loaded
    machine counts among the involuntary ones and is left out."""
    status = Path(f"/proc/{process.pid}/task/{process.pid}/status")

    def waits():
        line = next(line for line in status.read_text().splitlines() if line.startswith("voluntary_ctxt_switches:"))
        return int(line.split()[1])

    before = waits()
    time.sleep(span)
    return waits() - before


if __name__ == "__main__":
    unittest.main()
