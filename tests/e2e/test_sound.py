"""The sound player heard for real: files played through a private PulseAudio
server, recorded from its null sink and measured with sox."""

import os
import select
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import unittest
from pathlib import Path

from pulse import PulseServer, measure

SOURCE = Path(os.environ.get("CHRONEL_SOURCE_DIR", Path(__file__).resolve().parents[2]))
BUILD = Path(os.environ.get("CHRONEL_BUILD_DIR", Path(__file__).resolve().parents[2] / "build"))
PLAY_SOUND = BUILD / "tests" / "play_sound"

TONE_SECONDS = 0.5
TONE_LEVEL = 0.5  # of full scale: a sine's RMS is then about 0.354
# A process that plays must come back; this only guards against a hang.
HANG_GUARD_SECONDS = 30

# name, sox output options, sample rate, channels, pitch (Hz)
ENCODINGS = [
    ("pcm8_unsigned", ["-e", "unsigned-integer", "-b", "8"], 11025, 1, 880),
    ("pcm16", ["-e", "signed-integer", "-b", "16"], 44100, 2, 880),
    ("pcm24", ["-e", "signed-integer", "-b", "24"], 48000, 1, 1000),
    ("pcm32", ["-e", "signed-integer", "-b", "32"], 22050, 2, 660),
    ("float32", ["-e", "floating-point", "-b", "32"], 48000, 2, 880),
    ("mu_law", ["-e", "u-law"], 8000, 1, 440),
    ("a_law", ["-e", "a-law"], 8000, 2, 440),
    ("ima_adpcm", ["-e", "ima-adpcm"], 22050, 1, 880),
    ("ms_adpcm", ["-e", "ms-adpcm"], 16000, 2, 660),
]


def make_tone(path, options, rate, channels, pitch, seconds=TONE_SECONDS):
    subprocess.run(["sox", "-n", "-r", str(rate), "-c", str(channels), *options, str(path),
                    "synth", str(seconds), "sine", str(pitch), "vol", str(TONE_LEVEL)],
                   check=True, timeout=60)


class SoundTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = Path(tempfile.mkdtemp(prefix="chronel-sound-"))
        cls.pulse = PulseServer()
        cls.pulse.__enter__()
        cls.addClassCleanup(cls.pulse.__exit__, None, None, None)
        cls.addClassCleanup(shutil.rmtree, cls.folder, ignore_errors=True)
        runtime = cls.folder / "runtime"
        runtime.mkdir(mode=0o700)
        cls.env = {**os.environ, "QT_QPA_PLATFORM": "offscreen", "XDG_RUNTIME_DIR": str(runtime)}

    def play(self, *files, hold_ms=300, env=None):
        """Plays the files through the program's sound player, one after the
        other; returns the monotonic times at which the calls returned."""
        result = subprocess.run([str(PLAY_SOUND), "--hold", str(hold_ms), *map(str, files)],
                                env=env or self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                timeout=HANG_GUARD_SECONDS)
        self.assertEqual(result.returncode, 0, result.stderr.decode(errors="replace"))
        return [float(line.split()[1]) for line in result.stdout.decode().splitlines()
                if line.startswith("returned")]

    def heard(self, name, *files, hold_ms=300):
        """What the sink played while the files were played, measured by sox."""
        with self.pulse.record() as recording:
            self.play(*files, hold_ms=hold_ms)
            # Everything the player sent has reached the monitor once a
            # little more than its latency has been recorded after it.
            recording.wait_for_samples(recording.sample_count() + recording.rate // 5, timeout=10)
        return measure(recording.save(self.folder / f"{name}.recorded.wav"))

    def assertTone(self, figures, seconds, pitch):
        self.assertAlmostEqual(figures["Length (seconds)"], seconds, delta=0.05)
        self.assertAlmostEqual(figures["Rough frequency"], pitch, delta=pitch * 0.03)
        self.assertAlmostEqual(figures["RMS amplitude"], TONE_LEVEL / 2 ** 0.5, delta=0.05)

    def test_every_encoding_plays_its_tone(self):
        for name, options, rate, channels, pitch in ENCODINGS:
            with self.subTest(name):
                path = self.folder / f"{name}.wav"
                make_tone(path, options, rate, channels, pitch)
                self.assertTone(self.heard(name, path, hold_ms=int(TONE_SECONDS * 1000) + 500),
                                TONE_SECONDS, pitch)

    def test_the_shipped_time_signal_plays_to_its_end(self):
        figures = self.heard("chronel", SOURCE / "resources" / "chronel.wav", hold_ms=4700)
        # Three pips a second apart, then the tone of the hour.
        self.assertAlmostEqual(figures["Length (seconds)"], 4.2, delta=0.15)

    def test_beep_is_a_short_tone(self):
        figures = self.heard("beep", "beep", hold_ms=600)
        self.assertGreater(figures["Length (seconds)"], 0.05)
        self.assertLess(figures["Length (seconds)"], 0.5)
        self.assertGreater(figures["RMS amplitude"], 0.1)

    def test_new_sound_stops_the_one_playing(self):
        long_tone = self.folder / "long.wav"
        short_tone = self.folder / "short.wav"
        make_tone(long_tone, ["-b", "16"], 44100, 1, 440, seconds=3)
        make_tone(short_tone, ["-b", "16"], 44100, 1, 1320, seconds=0.3)
        # The long tone is cut after 0.2 s; what follows it is the short one.
        figures = self.heard("replaced", long_tone, short_tone, hold_ms=200)
        self.assertLess(figures["Length (seconds)"], 1.5)
        self.assertGreater(figures["Length (seconds)"], 0.3)

    def test_each_of_many_plays_in_a_row_is_heard_whole(self):
        # As the hourly signal and the alarms do all day long, in one process.
        tone = self.folder / "again.wav"
        make_tone(tone, ["-b", "16"], 44100, 2, 880, seconds=0.2)
        plays = 8
        with self.pulse.record() as recording:
            returns = self.play(*[tone] * plays, hold_ms=400)
            recording.wait_for_samples(recording.sample_count() + recording.rate // 5, timeout=10)
            slots = [recording.index_at(moment) for moment in returns] + [recording.sample_count()]
            # Nearly every sample of a 0.2 s sine at half scale is above silence.
            expected = 0.2 * recording.rate * 0.9
            heard = [recording.loud_samples(start, end) for start, end in zip(slots, slots[1:])]
        self.assertEqual(len(heard), plays)
        for play, count in enumerate(heard):
            self.assertGreater(count, expected, f"play {play + 1} of {plays}: {heard}")
            self.assertLess(count, 0.2 * recording.rate * 1.1, f"play {play + 1} of {plays}: {heard}")

    def test_files_that_cannot_be_played_play_nothing(self):
        good = self.folder / "good.wav"
        make_tone(good, ["-b", "16"], 22050, 1, 880)
        data = good.read_bytes()
        text = self.folder / "notes.wav"
        text.write_text("This is not a sound.\n")
        truncated = self.folder / "truncated.wav"
        truncated.write_bytes(data[: len(data) // 2])
        corrupt = self.folder / "corrupt.wav"
        # An unknown format tag and no channels, in a well-formed header.
        corrupt.write_bytes(data[:20] + b"\x77\x77\x00\x00" + data[24:])
        header_only = self.folder / "header_only.wav"
        header_only.write_bytes(data[:44])
        fifo = self.folder / "pipe.wav"
        os.mkfifo(fifo)
        folder = self.folder / "folder.wav"
        folder.mkdir()
        cases = [
            ("missing", self.folder / "missing.wav"),
            ("folder", folder),
            ("empty path", ""),
            ("text named .wav", text),
            ("truncated", truncated),
            ("corrupt format", corrupt),
            ("no samples", header_only),
            ("fifo", fifo),
            ("device", "/dev/zero"),
            ("100000-character path", "/" + "a" * 99999),
        ]
        for name, path in cases:
            with self.subTest(name):
                figures = self.heard(name.replace(" ", "_"), path)
                self.assertEqual(figures["Length (seconds)"], 0)

    def test_without_a_sound_server_nothing_plays_and_nothing_fails(self):
        tone = self.folder / "lonely.wav"
        make_tone(tone, ["-b", "16"], 22050, 1, 880)
        alone = {**self.env, "PULSE_SERVER": "unix:" + str(self.folder / "no-server")}
        self.play(tone, "beep", env=alone)


class Player:
    """The program's sound player in a process of its own, told what to play
    one line at a time, so that the sound server can change in between."""

    def __init__(self, env):
        self.process = subprocess.Popen([str(PLAY_SOUND), "--commands"], env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.process.stdin.close()
        try:
            self.process.wait(timeout=HANG_GUARD_SECONDS)
        finally:
            if self.process.poll() is None:
                self.process.kill()
                self.process.wait()
            self.process.stdout.close()
            self.process.stderr.close()
        if exc[0] is None and self.process.returncode != 0:
            raise AssertionError(f"play_sound ended with {self.process.returncode}")
        return False

    def play(self, sound):
        """Plays a file (or "beep"); fails unless the call comes back."""
        self.process.stdin.write(f"{sound}\n".encode())
        self.process.stdin.flush()
        ready, _, _ = select.select([self.process.stdout], [], [], HANG_GUARD_SECONDS)
        if not ready:
            raise AssertionError(f"playing {sound} did not come back")
        line = self.process.stdout.readline().decode()
        if not line.startswith("returned"):
            raise AssertionError(f"play_sound said {line!r} for {sound}")


class SilentPeer:
    """A unix socket that accepts connections and never says a word: a sound
    server that has stalled."""

    def __init__(self, path):
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(str(path))
        self.listener.listen(8)
        self.accepted = []
        self._thread = threading.Thread(target=self._accept, daemon=True)
        self._thread.start()

    def _accept(self):
        while True:
            try:
                connection, _ = self.listener.accept()
            except OSError:
                return
            self.accepted.append(connection)

    def close(self):
        self.listener.shutdown(socket.SHUT_RDWR)
        self.listener.close()
        self._thread.join(timeout=5)
        for connection in self.accepted:
            connection.close()


class ServerComesBack(unittest.TestCase):
    """The sound server is missing at the first sound, goes away in the middle
    of one, or stalls: the player never waits for it, and once a server is
    there again the next sound is heard."""

    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="chronel-sound-server-"))
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        self.pulse = PulseServer()
        self.pulse.__enter__()
        self.addCleanup(self.pulse.__exit__, None, None, None)
        runtime = self.folder / "runtime"
        runtime.mkdir(mode=0o700)
        self.env = {**os.environ, **self.pulse.env, "QT_QPA_PLATFORM": "offscreen",
                    "XDG_RUNTIME_DIR": str(runtime)}
        self.tone = self.folder / "tone.wav"
        make_tone(self.tone, ["-b", "16"], 44100, 1, 880)

    def assertHeardWhole(self, player, sound):
        with self.pulse.record() as recording:
            player.play(sound)
            self.assertTrue(recording.wait_for_sound(timeout=10), "nothing was heard")
            recording.wait_for_samples(recording.first_sound_index() + int(recording.rate * (TONE_SECONDS + 0.3)),
                                       timeout=10)
            figures = measure(recording.save(self.folder / "heard.wav"))
        self.assertTone(figures, TONE_SECONDS, 880)

    assertTone = SoundTest.assertTone

    def test_a_server_missing_at_the_first_sound_is_found_at_the_next(self):
        self.pulse.kill()
        with Player(self.env) as player:
            player.play(self.tone)
            player.play("beep")
            self.pulse.start()
            self.assertHeardWhole(player, self.tone)

    def test_a_server_killed_during_a_sound_is_found_again_at_the_next(self):
        long_tone = self.folder / "long.wav"
        make_tone(long_tone, ["-b", "16"], 44100, 1, 440, seconds=5)
        with Player(self.env) as player:
            with self.pulse.record() as recording:
                player.play(long_tone)
                self.assertTrue(recording.wait_for_sound(timeout=10), "the long tone was not heard")
            self.pulse.kill()
            # The player has noticed by now or notices at the next sound.
            player.play(self.tone)
            self.pulse.start()
            self.assertHeardWhole(player, self.tone)

    def test_a_server_that_accepts_and_never_answers_holds_nothing_up(self):
        path = self.folder / "stalled"
        peer = SilentPeer(path)
        self.addCleanup(peer.close)
        stalled = {**self.env, "PULSE_SERVER": f"unix:{path}"}
        with Player(stalled) as player:
            player.play(self.tone)
            wait_until = time.monotonic() + HANG_GUARD_SECONDS
            while not peer.accepted and time.monotonic() < wait_until:
                time.sleep(0.02)
            self.assertTrue(peer.accepted, "the player never called the stalled server")
            # Each call comes back while the server still has not answered.
            player.play("beep")
            player.play(self.tone)


if __name__ == "__main__":
    unittest.main()
