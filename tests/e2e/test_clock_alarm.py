"""The clock rings on its own: the default alarm at 11:55:00 and the hourly
time signal three seconds before the hour, heard at a null sink."""

import subprocess
import time
import unittest
from pathlib import Path

from harness import FAKETIME_LIBRARY, SCREEN_SIZE, Desktop, wait_until
from menu_desktop import client_geometry, frame_extents
from pulse import measure

SIGNAL_PITCH = 1000  # Hz, of the test's own chronel.wav
SIGNAL_SECONDS = 0.5


class Ringing(unittest.TestCase):
    def test_default_alarm_beeps_and_shows_its_message_for_ten_seconds(self):
        with Desktop() as desktop, desktop.pulse.record() as recording:
            # The clock's wall time and its timers stand still at the time the
            # test writes, so that the ten seconds are counted on the
            # program's own clock, whatever the machine's load. The clock
            # shows seconds: when its face changes, it has seen a new second.
            desktop.seed_store("[Other]\nFormat=1\n")
            clock_file = desktop.folder / "faketime"
            clock_file.write_text("2026-12-20 11:54:59\n")
            clock = desktop.start_chronel(extra_env={
                "LD_PRELOAD": FAKETIME_LIBRARY,
                "FAKETIME_TIMESTAMP_FILE": str(clock_file),
                "FAKETIME_NO_CACHE": "1",
                "DONT_FAKE_MONOTONIC": "0",
            })
            face = desktop.wait_for_clock(clock).geometry()
            clock_file.write_text("2026-12-20 11:55:00\n")
            self.assertTrue(recording.wait_for_sound(timeout=20), "no beep was heard")

            def message_window():
                return desktop.message_windows(clock)
            message = wait_until(message_window, timeout=10, what="the message window")[0]
            self.assertEqual(message.name(), "Chronel")
            # Its outer frame stands in the middle of the screen from the start.
            left, right, top, bottom = wait_until(lambda: frame_extents(desktop, message.id), timeout=10,
                                                  what="the message window's frame")
            client = client_geometry(desktop, message.id)
            outer_width, outer_height = client.width + left + right, client.height + top + bottom
            self.assertLessEqual(abs(client.x - left - (SCREEN_SIZE[0] - outer_width) / 2), 1)
            self.assertLessEqual(abs(client.y - top - (SCREEN_SIZE[1] - outer_height) / 2), 1)

            # A tenth of a second before its ten seconds are up it is still
            # there; a tenth after, it has closed by itself.
            at_the_alarm = desktop.screenshot("at-the-alarm").area(*face)
            clock_file.write_text("2026-12-20 11:55:09.9\n")
            wait_until(lambda: desktop.screenshot("later").area(*face) != at_the_alarm, timeout=20,
                       what="the clock to show 11:55:09")
            self.assertEqual([window.id for window in message_window()], [message.id],
                             "the message window closed before its ten seconds")
            clock_file.write_text("2026-12-20 11:55:10.1\n")
            wait_until(lambda: not message_window(), timeout=20, what="the message window to close")
            self.assertIsNone(clock.poll())

    def test_the_sound_libraries_are_loaded_by_the_first_sound_not_before(self):
        def loaded(clock):
            maps = Path(f"/proc/{clock.pid}/maps").read_text()
            return {name for name in ("chronel-sound.so", "libpulse.so", "libsndfile.so") if name in maps}

        with Desktop() as desktop, desktop.pulse.record() as recording:
            clock = desktop.start_chronel(faketime="@2026-12-20 11:54:57")
            desktop.wait_for_clock(clock)
            self.assertEqual(loaded(clock), set(), "loaded before any sound")
            self.assertTrue(recording.wait_for_sound(timeout=20), "no beep was heard")
            self.assertEqual(loaded(clock), {"chronel-sound.so", "libpulse.so", "libsndfile.so"})

    def test_time_signal_plays_chronel_wav_before_the_hour(self):
        with Desktop() as desktop:
            subprocess.run(["sox", "-n", "-r", "22050", "-c", "1", "-b", "16",
                            str(desktop.start_folder / "chronel.wav"), "synth", str(SIGNAL_SECONDS),
                            "sine", str(SIGNAL_PITCH), "vol", "0.5"], check=True, timeout=60)
            with desktop.pulse.record() as recording:
                clock = desktop.start_chronel(faketime="@2026-12-20 11:59:52")
                desktop.wait_for_clock(clock)
                self.assertTrue(recording.wait_for_sound(timeout=20), "the time signal was not heard")
                start = recording.first_sound_index()
                recording.wait_for_samples(start + int(recording.rate * (SIGNAL_SECONDS + 0.5)), timeout=10)
                heard = measure(recording.save(desktop.folder / "heard.wav"))
            self.assertAlmostEqual(heard["Rough frequency"], SIGNAL_PITCH, delta=SIGNAL_PITCH * 0.05)
            self.assertAlmostEqual(heard["Length (seconds)"], SIGNAL_SECONDS, delta=0.15)


if __name__ == "__main__":
    unittest.main()
