"""A time service may step the wall clock back a second just after the
hourly signal or an alarm sounded: the clock reads that second again, and
neither sounds a second time. Which sound started when comes from the log of
the .wav files the clock opened."""

import subprocess
import unittest

from harness import Desktop, wait_until
from open_log import logged_moving_clock, read_open_log

START = "2026-12-20 11:59:55"
TIMEOUT = 20
# The stop request's bound, seconds.
ENDS_WITHIN = 2


class SteppedBack(unittest.TestCase):
    def test_signal_and_alarm_sound_once_when_the_clock_steps_back_after_them(self):
        with Desktop() as desktop:
            desktop.env["TZ"] = "UTC"
            signal_wave = desktop.start_folder / "chronel.wav"
            alarm_wave = desktop.start_folder / "alarm.wav"
            for wave, pitch in ((signal_wave, 1000), (alarm_wave, 500)):
                subprocess.run(["sox", "-n", "-q", "-r", "8000", "-c", "1", "-b", "16", str(wave),
                                "synth", "0.2", "sine", str(pitch)], check=True, timeout=30)
            # Seconds shown: the clock ticks, and its face changes, every second.
            desktop.seed_store(f"[Alarm]\nSet0=1\nTime0=12:00:00\nWave0={alarm_wave}\n"
                               "[Other]\nFormat=1\nSignal=1\n")
            log = desktop.folder / "opened-waves.log"
            clock_file = desktop.folder / "faketime"
            start = [START]
            clock_file.write_text(f"@{START}\n")
            clock = desktop.start_chronel(extra_env=logged_moving_clock(log, clock_file))
            face = desktop.wait_for_clock(clock).geometry()

            def opened():
                return [wave for _, wave in read_open_log(log)]

            def step_back_a_second():
                # Rewriting the start moves the clock by the difference.
                hours, minutes, seconds = map(int, start[0][-8:].split(":"))
                total = hours * 3600 + minutes * 60 + seconds - 1
                start[0] = f"{start[0][:-8]}{total // 3600:02d}:{total // 60 % 60:02d}:{total % 60:02d}"
                clock_file.write_text(f"@{start[0]}\n")

            def new_seconds(count):
                shown = desktop.screenshot().area(*face)
                for _ in range(count):
                    shown = wait_until(lambda: (lambda now: now if now != shown else None)(
                        desktop.screenshot().area(*face)), timeout=TIMEOUT, what="the clock's seconds to change")

            wait_until(lambda: str(signal_wave) in opened(), timeout=TIMEOUT, what="the hourly signal")
            step_back_a_second()
            wait_until(lambda: str(alarm_wave) in opened(), timeout=TIMEOUT, what="the alarm")
            step_back_a_second()
            # Back to 11:59:59, then 12:00:00 read again, then 12:00:01.
            new_seconds(3)
            self.assertEqual(opened(), [str(signal_wave), str(alarm_wave)])

            # And it still ends on a stop request, its settings saved whole.
            desktop.store_file().unlink()
            desktop.signal(clock)
            self.assertEqual(desktop.wait_for_exit(clock, timeout=ENDS_WITHIN), 0)
            self.assertEqual(set(desktop.store()), {"Alarm", "Color", "Font", "Other", "Start"})


if __name__ == "__main__":
    unittest.main()
