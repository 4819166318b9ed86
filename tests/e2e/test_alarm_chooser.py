"""An alarm set through the alarm dialog, with its sound chosen in the
sound-file chooser, rings when the clock reaches it: the chosen sound is heard
at the sound server's sink and the message window opens with the alarm's
message.

Everything runs on a private X server with a window manager, a private
PulseAudio server and private folders; the clock's wall time is moved with
libfaketime (the monotonic clock stays real, so the program's timers run as
usual). The dialogs are driven with the keyboard, as a user without a mouse
would, so that nothing depends on the screen's resolution.
"""

import configparser
import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest
from datetime import datetime, timezone
from pathlib import Path

from pulse import PulseServer, measure

BINARY = Path(os.environ.get("CHRONEL_BINARY", Path(__file__).resolve().parents[2] / "build" / "chronel"))
FAKETIME_LIBRARY = Path("/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1")

# The clock starts two minutes before the alarm, which the test sets to the
# full hour after it.
START = datetime(2026, 12, 20, 12, 58, 0, tzinfo=timezone.utc)
ALARM_TIME = "13:00:00"
MESSAGE = "Alarm three"

# name, pitch (Hz); the second is chosen, so the choice is what rings.
TONES = [("a_low.wav", 440), ("b_mid.wav", 660), ("c_high.wav", 990)]
CHOSEN = 1
TONE_SECONDS = 1.0
TONE_LEVEL = 0.5


def wait_until(condition, timeout, step=0.05):
    """Polls `condition` until it returns something true, or None after `timeout` s."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() >= deadline:
            return None
        time.sleep(step)


class AlarmThroughTheChooserTest(unittest.TestCase):
    def setUp(self):
        for tool in ("Xvfb", "openbox", "xdotool", "sox"):
            if shutil.which(tool) is None:
                self.skipTest(f"{tool} is not installed")
        if not FAKETIME_LIBRARY.exists():
            self.skipTest("libfaketime is not installed")
        self.folder = Path(tempfile.mkdtemp(prefix="chronel-alarm-"))
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        self.sounds = self.folder / "sounds"
        self.sounds.mkdir()
        for name, pitch in TONES:
            subprocess.run(["sox", "-n", "-r", "44100", "-c", "1", "-b", "16", str(self.sounds / name),
                            "synth", str(TONE_SECONDS), "sine", str(pitch), "vol", str(TONE_LEVEL)],
                           check=True, timeout=60)
        (self.sounds / "notes.txt").write_text("not a sound\n")
        self.display = self.start_display()
        self.pulse = PulseServer()
        self.pulse.__enter__()
        self.addCleanup(self.pulse.__exit__, None, None, None)
        self.fake_time = self.folder / "faketime"
        self.set_clock(START)
        self.clock = self.start_clock()

    # -- the private desktop --------------------------------------------------

    def start_process(self, command, **options):
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, **options)
        self.addCleanup(self.stop_process, process)
        return process

    @staticmethod
    def stop_process(process):
        if process.poll() is None:
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()

    def start_display(self):
        read_end, write_end = os.pipe()
        self.start_process(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                            "-nolisten", "tcp"], pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        self.assertTrue(number, "Xvfb gave no display number")
        display = ":" + number
        self.x_env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "DISPLAY": display,
                      "HOME": str(self.folder)}
        self.start_process(["openbox"], env=self.x_env)
        self.assertTrue(wait_until(lambda: self.x("xprop", "-root", "_NET_SUPPORTING_WM_CHECK")
                                   .count("window id") > 0, timeout=10), "openbox did not start")
        return display

    def x(self, *command):
        """Runs an X client on the private display and returns what it printed."""
        result = subprocess.run(command, env=self.x_env, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, timeout=30)
        return result.stdout.decode(errors="replace")

    def keys(self, *names):
        self.x("xdotool", "key", "--delay", "60", *names)

    def window(self, name, timeout=10):
        """The id of the visible window with exactly this title, once there is one."""
        return wait_until(lambda: self.x("xdotool", "search", "--onlyvisible", "--name",
                                         f"^{name}$").split(), timeout)

    def new_window(self, name, known, timeout=10):
        """The id of a visible window with this title that is not one of `known`."""
        return wait_until(lambda: [window for window in self.window(name, timeout=0) or []
                                   if window not in known], timeout)

    def message_text_image(self, window, name):
        """The upper part of the message window's client area, which holds the
        icon and the text, as a PNG file."""
        path = self.folder / f"{name}.png"
        self.x("import", "-window", window, "-crop", "10000x60+0+0", "+repage", str(path))
        self.assertTrue(path.exists(), f"no picture of the message window {name}")
        return path

    def same_pixels(self, first, second):
        result = subprocess.run(["compare", "-metric", "AE", str(first), str(second), "null:"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=30)
        return result.returncode == 0

    def gone(self, name, timeout=10):
        return wait_until(lambda: not self.x("xdotool", "search", "--onlyvisible", "--name",
                                             f"^{name}$").split(), timeout)

    # -- the clock under test -------------------------------------------------

    def set_clock(self, moment):
        """Moves the program's wall clock to `moment`, from now on."""
        offset = round(moment.timestamp() - time.time())
        self.fake_time.write_text(f"{offset:+d}\n")

    def start_clock(self):
        config = self.folder / "config"
        runtime = self.folder / "runtime"
        config.mkdir()
        runtime.mkdir(mode=0o700)
        self.settings_file = config / "Chronel32" / "Chronel32.conf"
        # No bus of the real system or session can be reached from here.
        no_bus = "unix:path=" + str(self.folder / "no-bus")
        env = {**self.x_env, **self.pulse.env,
               "QT_QPA_PLATFORM": "xcb", "TZ": "UTC", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8",
               "XDG_CONFIG_HOME": str(config), "XDG_RUNTIME_DIR": str(runtime),
               "DBUS_SESSION_BUS_ADDRESS": no_bus, "DBUS_SYSTEM_BUS_ADDRESS": no_bus,
               "LD_PRELOAD": str(FAKETIME_LIBRARY), "FAKETIME_TIMESTAMP_FILE": str(self.fake_time),
               "FAKETIME_NO_CACHE": "1", "FAKETIME_DONT_FAKE_MONOTONIC": "1"}
        # The chooser opens on the program's current directory.
        process = self.start_process([str(BINARY)], env=env, cwd=self.sounds)
        self.assertTrue(wait_until(self.settings_file.exists, timeout=20), "the clock did not start")
        self.clock_window = wait_until(
            lambda: self.x("xdotool", "search", "--onlyvisible", "--pid", str(process.pid)).split(),
            timeout=20)
        self.assertTrue(self.clock_window, "the clock window did not appear")
        return process

    def stored_alarm(self, index):
        store = configparser.ConfigParser(interpolation=None)
        store.optionxform = str
        store.read(self.settings_file, encoding="utf-8")
        alarm = store["Alarm"] if store.has_section("Alarm") else {}
        return tuple(alarm.get(f"{key}{index}") for key in ("Set", "Time", "Message", "Wave"))

    def open_alarm_dialog(self):
        geometry = self.x("xdotool", "getwindowgeometry", "--shell", self.clock_window[0])
        values = dict(line.split("=", 1) for line in geometry.split())
        x = int(values["X"]) + int(values["WIDTH"]) // 2
        y = int(values["Y"]) + int(values["HEIGHT"]) // 2
        self.x("xdotool", "mousemove", str(x), str(y), "click", "3")
        # The third command of the popup menu.
        self.assertTrue(wait_until(lambda: len(self.x("xdotool", "search", "--onlyvisible", "--pid",
                                                      str(self.clock.pid)).split()) > 1, timeout=10),
                        "the popup menu did not open")
        self.keys("Down", "Down", "Down", "Return")
        self.assertTrue(self.window("アラーム設定"), "the alarm dialog did not open")

    # -- the test ---------------------------------------------------------------

    def test_alarm_three_rings_with_the_chosen_sound_and_its_message(self):
        self.open_alarm_dialog()
        # Focus starts on row 1's check box, which is armed (seven stops);
        # row 2 is not, so only its check box takes the focus.
        self.keys(*["Tab"] * 8, "space")          # arm row 3
        self.keys("Tab", "Right")                  # its hour: 12 -> 13
        self.keys("Tab", "Tab")                    # its message
        self.x("xdotool", "type", "--delay", "60", MESSAGE)
        self.keys("Tab", "Tab", "space")           # 参照
        self.assertTrue(self.window("WAVファイル選択"), "the chooser did not open")
        # Path box, drives, directories, filter, then the file list, where
        # typing a name's first letter selects it.
        self.keys("Tab", "Tab", "Tab", "Tab", TONES[CHOSEN][0][0], "Return")
        self.assertTrue(self.gone("WAVファイル選択"), "the chooser did not close")

        # ﾃｽﾄ shows the row's message as the alarm will: its picture is the
        # reference for the window that opens when the alarm rings.
        self.keys("Tab", "space")
        tried = self.new_window("Chronel", self.clock_window)
        self.assertTrue(tried, "ﾃｽﾄ showed no message window")
        time.sleep(0.5)  # drawn
        reference = self.message_text_image(tried[0], "tried")
        self.keys("Return")
        self.assertTrue(wait_until(lambda: not self.new_window("Chronel", self.clock_window, timeout=0),
                                   timeout=10), "the message window did not close")

        # From ﾃｽﾄ past the check boxes of rows 4 and 5 to OK.
        self.keys("Tab", "Tab", "Tab", "space")
        self.assertTrue(self.gone("アラーム設定"), "the alarm dialog did not close")
        chosen = str(self.sounds / TONES[CHOSEN][0])
        expected = ("1", ALARM_TIME, MESSAGE, chosen)
        self.assertTrue(wait_until(lambda: self.stored_alarm(2) == expected, timeout=10),
                        f"stored {self.stored_alarm(2)}, expected {expected}")

        with self.pulse.record() as recording:
            # ﾃｽﾄ's sound may still be playing: the alarm's is the first after
            # a moment of silence.
            quiet = int(recording.rate * 0.3)
            self.assertTrue(wait_until(lambda: recording.sample_count() > quiet and recording.first_sound_index(
                recording.sample_count() - quiet) is None, timeout=10), "the sink never fell silent")
            jump = recording.sample_count()
            self.set_clock(START.replace(minute=59, second=57))
            self.assertTrue(recording.wait_for_sound(timeout=15, start=jump), "the alarm played nothing")
            sound_start = recording.first_sound_index(jump)
            # The whole tone, and a little silence after it.
            recording.wait_for_samples(sound_start + int(recording.rate * (TONE_SECONDS + 0.5)),
                                       timeout=10)
            rung = self.new_window("Chronel", self.clock_window, timeout=5)
        heard = recording.save(self.folder / "heard.wav")
        alarm = self.folder / "alarm.wav"
        subprocess.run(["sox", str(heard), str(alarm), "trim", f"{jump}s"], check=True, timeout=60)
        figures = measure(alarm)
        self.assertAlmostEqual(figures["Rough frequency"], TONES[CHOSEN][1], delta=TONES[CHOSEN][1] * 0.03)
        self.assertAlmostEqual(figures["Length (seconds)"], TONE_SECONDS, delta=0.1)
        self.assertTrue(rung, "the message window did not open")
        shown = self.message_text_image(rung[0], "rung")
        self.assertTrue(self.same_pixels(reference, shown), "the message window shows another text")


if __name__ == "__main__":
    unittest.main()
