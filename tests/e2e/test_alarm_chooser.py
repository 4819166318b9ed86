"""An alarm set through the alarm dialog, with its sound chosen in the
sound-file chooser, rings when the clock reaches it: the chosen sound is heard
at the sound server's sink and the message window opens with the alarm's
message.

The clock's wall time comes from libfaketime through a file the test
rewrites, so that it can be moved on while the program runs (the monotonic
clock stays real and the program's timers keep their pace). The dialogs are
driven with the keyboard, as a user without a mouse would, so that nothing
depends on where the controls land on the screen.
"""

import subprocess
import time
import unittest
from datetime import datetime, timezone

from harness import clock_from_file, Desktop, wait_until
from pulse import measure

# The clock starts two minutes before the alarm; no full hour lies between,
# so the hourly time signal stays quiet.
START = datetime(2026, 12, 20, 13, 3, 0, tzinfo=timezone.utc)
ALARM = START.replace(minute=5)
MESSAGE = "Alarm three"

# name, pitch (Hz); the second is chosen, so the choice is what rings.
TONES = [("a_low.wav", 440), ("b_mid.wav", 660), ("c_high.wav", 990)]
CHOSEN = 1
TONE_SECONDS = 1.0
TONE_LEVEL = 0.5


class AlarmThroughTheChooserTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop()
        self.desktop.__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        # The chooser opens on the program's folder, which holds the tones.
        self.sounds = self.desktop.start_folder
        for name, pitch in TONES:
            subprocess.run(["sox", "-n", "-r", "44100", "-c", "1", "-b", "16", str(self.sounds / name),
                            "synth", str(TONE_SECONDS), "sine", str(pitch), "vol", str(TONE_LEVEL)],
                           check=True, timeout=60)
        (self.sounds / "notes.txt").write_text("not a sound\n")
        self.fake_time = self.desktop.folder / "faketime"
        self.set_clock(START)
        # With seconds shown the clock reads its time every second. Without
        # them it sleeps to the next minute and wakes early only when the
        # system reports the clock set, which a faked clock moved through
        # libfaketime's file never is.
        self.desktop.seed_store("[Other]\nFormat=1\n")
        self.clock = self.desktop.start_chronel(extra_env=clock_from_file(self.fake_time))
        self.clock_window = self.desktop.wait_for_clock(self.clock)

    def set_clock(self, moment):
        """Moves the program's wall clock to `moment`, from now on."""
        self.fake_time.write_text(f"{round(moment.timestamp() - time.time()):+d}\n")

    def keys(self, *names):
        self.desktop.x(["xdotool", "key", "--delay", "60", *names])

    def windows(self, title):
        return [window for window in self.desktop.windows_of(self.clock)
                if window.id != self.clock_window.id and window.name() == title]

    def wait_for_window(self, title):
        return wait_until(lambda: self.windows(title), timeout=15, what=f"the window {title}")[0]

    def wait_until_gone(self, title):
        wait_until(lambda: not self.windows(title), timeout=15, what=f"the window {title} to close")

    def message_picture(self, window, name):
        """The upper part of the message window's client area (the icon and
        the text, not the OK button), as a PNG file."""
        path = self.desktop.folder / f"{name}.png"
        self.desktop.x(["import", "-window", window.id, "-crop", "10000x60+0+0", "+repage", str(path)])
        return path

    def settled_picture(self, window, name):
        """The message picture once two taken one after the other agree: the
        window has been drawn."""
        pictures = [self.message_picture(window, f"{name}-0")]

        def settled():
            pictures.append(self.message_picture(window, f"{name}-{len(pictures)}"))
            return self.same_pixels(pictures[-2], pictures[-1])
        wait_until(settled, timeout=10, what=f"the message window {name} to be drawn")
        return pictures[-1]

    def same_pixels(self, first, second):
        return subprocess.run(["compare", "-metric", "AE", str(first), str(second), "null:"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30).returncode == 0

    def stored_alarm(self, index):
        alarm = self.desktop.store().get("Alarm", {})
        return tuple(alarm.get(f"{key}{index}") for key in ("Set", "Time", "Message", "Wave"))

    def test_alarm_three_rings_with_the_chosen_sound_and_its_message(self):
        x, y, width, height = self.clock_window.geometry()
        self.desktop.click(x + width // 2, y + height // 2, button=3)
        wait_until(lambda: len(self.desktop.windows_of(self.clock)) > 1, timeout=15, what="the popup menu")
        self.keys("Down", "Down", "Down", "Return")  # アラーム
        self.wait_for_window("アラーム設定")

        # Focus starts on row 1's check box, which is armed (seven stops);
        # row 2 is not, so only its check box takes the focus.
        self.keys(*["Tab"] * 8, "space")          # arm row 3
        self.keys("Tab", "Right")                  # its hour: 12 -> 13
        self.keys("Tab", *["Right"] * 5)           # its minute: 00 -> 05
        self.keys("Tab")                           # its message
        self.desktop.x(["xdotool", "type", "--delay", "60", MESSAGE])
        self.keys("Tab", "Tab", "space")           # 参照
        self.wait_for_window("WAVファイル選択")
        # Path box, drives, directories, filter, then the file list, where
        # typing a name's first letter selects it; Enter is OK.
        self.keys("Tab", "Tab", "Tab", "Tab", TONES[CHOSEN][0][0], "Return")
        self.wait_until_gone("WAVファイル選択")

        # ﾃｽﾄ shows the row's message as the alarm will: its picture is the
        # reference for the window that opens when the alarm rings.
        self.keys("Tab", "space")
        tried = self.wait_for_window("Chronel")
        reference = self.settled_picture(tried, "tried")
        self.keys("Return")
        self.wait_until_gone("Chronel")

        # From ﾃｽﾄ past the check boxes of rows 4 and 5 to OK.
        self.keys("Tab", "Tab", "Tab", "space")
        self.wait_until_gone("アラーム設定")
        chosen = str(self.sounds / TONES[CHOSEN][0])
        expected = ("1", ALARM.strftime("%H:%M:00"), MESSAGE, chosen)
        wait_until(lambda: self.stored_alarm(2) == expected, timeout=15,
                   what=f"alarm 3 stored as {expected} (now {self.stored_alarm(2)})")

        with self.desktop.pulse.record() as recording:
            # ﾃｽﾄ's sound may still be playing: the alarm's is the first
            # after a moment of silence.
            quiet = int(recording.rate * 0.3)
            wait_until(lambda: recording.sample_count() > quiet
                       and recording.first_sound_index(recording.sample_count() - quiet) is None,
                       timeout=15, what="the sink to fall silent")
            jump = recording.sample_count()
            self.set_clock(ALARM.replace(minute=ALARM.minute - 1, second=57))
            self.assertTrue(recording.wait_for_sound(timeout=15, start=jump), "the alarm played nothing")
            # The whole tone, and a little silence after it.
            recording.wait_for_samples(recording.first_sound_index(jump)
                                       + int(recording.rate * (TONE_SECONDS + 0.5)), timeout=15)
            rung = self.wait_for_window("Chronel")
        heard = recording.save(self.desktop.folder / "heard.wav")
        alarm = self.desktop.folder / "alarm.wav"
        subprocess.run(["sox", str(heard), str(alarm), "trim", f"{jump}s"], check=True, timeout=60)
        figures = measure(alarm)
        self.assertAlmostEqual(figures["Rough frequency"], TONES[CHOSEN][1], delta=TONES[CHOSEN][1] * 0.03)
        self.assertAlmostEqual(figures["Length (seconds)"], TONE_SECONDS, delta=0.1)
        self.assertTrue(self.same_pixels(reference, self.settled_picture(rung, "rung")),
                        "the message window shows another text")


if __name__ == "__main__":
    unittest.main()
