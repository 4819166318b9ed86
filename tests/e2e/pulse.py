"""A private PulseAudio server with a null sink, for tests that must hear sound.

    with PulseServer() as pulse:          # PULSE_SERVER now points at it
        with pulse.record() as recording:
            ...start something that plays...
            assert recording.wait_for_sound(timeout=5)
        stats = measure(recording.save(folder / "heard.wav"))

The server runs as the calling user (root in CI) from its own runtime and
state folders, with no default configuration, no realtime scheduling (which
would ask RealtimeKit on the system bus) and no D-Bus at all: it never meets a
system-wide daemon, and clients never autospawn one. The sink's monitor is
recorded with parec as mono 16-bit samples, each block stamped with the
monotonic clock on arrival, so a test can tell when a sound began.
"""

import array
import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import wave
from pathlib import Path

from processes import end_process

SINK = "chronel_null"
RATE = 48000

# Samples (16-bit, full scale 32767) louder than this count as sound: about
# -40 dBFS, well above the dither of any encoding the tests play.
SOUND_THRESHOLD = 330


def _wait_until(condition, timeout, step=0.02):
    """Polls `condition` until it holds or `timeout` seconds have passed."""
    deadline = time.monotonic() + timeout
    while True:
        if condition():
            return True
        if time.monotonic() >= deadline:
            return False
        time.sleep(step)


class PulseServer:
    """A PulseAudio daemon with one null sink, the default sink and source."""

    def __init__(self, rate=RATE):
        self.rate = rate
        self.folder = None
        self.socket = None
        self.process = None
        self._saved_environment = {}

    @property
    def server(self):
        return "unix:" + str(self.socket)

    @property
    def env(self):
        """What a child process needs in its environment to play here."""
        return {"PULSE_SERVER": self.server, "PULSE_CLIENTCONFIG": str(self.folder / "client.conf")}

    def __enter__(self):
        self.folder = Path(tempfile.mkdtemp(prefix="chronel-pulse-"))
        (self.folder / "runtime").mkdir(mode=0o700)
        (self.folder / "state").mkdir(mode=0o700)
        self.socket = self.folder / "runtime" / "native"
        (self.folder / "client.conf").write_text("autospawn = no\n")
        try:
            self.start()
        except BaseException:
            self._stop()
            raise
        for name, value in self.env.items():
            self._saved_environment[name] = os.environ.get(name)
            os.environ[name] = value
        return self

    def start(self):
        """Starts the daemon on this server's socket: at the start, and again
        after kill()."""
        runtime = self.folder / "runtime"
        state = self.folder / "state"
        no_bus = "unix:path=" + str(self.folder / "no-bus")
        daemon_env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": str(state),
            "XDG_RUNTIME_DIR": str(runtime),
            "XDG_CONFIG_HOME": str(state),
            "PULSE_RUNTIME_PATH": str(runtime),
            "PULSE_STATE_PATH": str(state),
            "DBUS_SESSION_BUS_ADDRESS": no_bus,
            "DBUS_SYSTEM_BUS_ADDRESS": no_bus,
        }
        command = [
            "pulseaudio", "-n", "--daemonize=no", "--use-pid-file=no",
            "--exit-idle-time=-1", "--realtime=no", "--high-priority=no",
            "--disable-shm=yes", "--log-target=stderr", "--log-level=error",
            "-L", f"module-null-sink sink_name={SINK} rate={self.rate} channels=2",
            "-L", f"module-native-protocol-unix auth-anonymous=1 socket={self.socket}",
        ]
        self.process = subprocess.Popen(command, env=daemon_env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        if not _wait_until(self._answers, timeout=10, step=0.05):
            raise RuntimeError("the private PulseAudio server did not start: " + self._stderr_so_far())

    def kill(self):
        """Ends the daemon at once, as a crash would, leaving its socket file
        behind; its clients lose their connection."""
        self.process.kill()
        self.process.wait()
        self.process.stderr.close()
        self.process = None

    def __exit__(self, *exc):
        for name, value in self._saved_environment.items():
            if value is None:
                os.environ.pop(name, None)
            else:
                os.environ[name] = value
        self._saved_environment.clear()
        self._stop()
        return False

    def _answers(self):
        if self.process.poll() is not None:
            raise RuntimeError("the private PulseAudio server ended: " + self._stderr_so_far())
        if not self.socket.exists():
            return False
        result = subprocess.run(["pactl", "info"], env={**os.environ, **self.env},
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=5)
        return result.returncode == 0 and f"Default Sink: {SINK}".encode() in result.stdout

    def _stderr_so_far(self):
        if self.process.poll() is None:
            return "(still running)"
        return self.process.stderr.read().decode(errors="replace")

    def _stop(self):
        if self.process is not None:
            end_process(self.process)
            self.process.stderr.close()
        if self.folder is not None:
            shutil.rmtree(self.folder, ignore_errors=True)

    def record(self):
        """A recording of everything the sink plays from now until it stops."""
        return Recording(self)


class Recording:
    """The null sink's monitor, recorded in the background by parec."""

    BLOCK_BYTES = 480  # 5 ms of mono 16-bit samples at 48 kHz

    def __init__(self, server):
        self.rate = server.rate
        self._env = {**os.environ, **server.env}
        self._samples = array.array("h")
        self._arrivals = []  # (monotonic seconds, sample count after the block)
        self._lock = threading.Lock()
        self._process = None
        self._reader = None

    def __enter__(self):
        self._process = subprocess.Popen(
            ["parec", "--raw", f"--device={SINK}.monitor", "--format=s16le",
             f"--rate={self.rate}", "--channels=1", "--latency-msec=5"],
            env=self._env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        # The recording counts from the moment the monitor delivers samples.
        if not _wait_until(lambda: self.sample_count() > 0, timeout=10):
            self.stop()
            raise RuntimeError("parec recorded nothing from the null sink")
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def _read(self):
        pending = b""
        stream = self._process.stdout
        while True:
            block = os.read(stream.fileno(), self.BLOCK_BYTES)
            if not block:
                return
            arrived = time.monotonic()
            pending += block
            whole = len(pending) - len(pending) % 2
            with self._lock:
                self._samples.frombytes(pending[:whole])
                self._arrivals.append((arrived, len(self._samples)))
            pending = pending[whole:]

    def stop(self):
        if self._process is None:
            return
        end_process(self._process, signal.SIGINT)
        self._reader.join(timeout=5)
        self._process.stdout.close()
        self._process = None

    def sample_count(self):
        with self._lock:
            return len(self._samples)

    def first_sound_index(self, start=0, threshold=SOUND_THRESHOLD):
        """Index of the first sample at or after `start` louder than `threshold`."""
        with self._lock:
            samples = self._samples[start:]
        for index, value in enumerate(samples):
            if abs(value) > threshold:
                return start + index
        return None

    def loud_samples(self, start, end, threshold=SOUND_THRESHOLD):
        """How many samples in [start, end) are louder than `threshold`."""
        with self._lock:
            samples = self._samples[start:end]
        return sum(1 for value in samples if abs(value) > threshold)

    def index_at(self, moment):
        """The index of the sample that left the sink at monotonic time `moment`."""
        return max(0, int((moment - self.sample_time(0)) * self.rate))

    def wait_for_sound(self, timeout, start=0, threshold=SOUND_THRESHOLD):
        """Waits until a sample at or after index `start` is sound; True when one was."""
        return _wait_until(lambda: self.first_sound_index(start, threshold) is not None, timeout)

    def wait_for_samples(self, count, timeout):
        """Waits until `count` samples have been recorded."""
        return _wait_until(lambda: self.sample_count() >= count, timeout)

    def sample_time(self, index):
        """The monotonic time at which sample `index` left the sink.

        Each block arrives some latency after its last sample was played; the
        block that arrived soonest fixes the stream's clock best.
        """
        with self._lock:
            start = min(arrived - count / self.rate for arrived, count in self._arrivals)
        return start + index / self.rate

    def save(self, path):
        """Writes what was recorded to a mono 16-bit WAV file and returns its path."""
        with self._lock:
            data = self._samples.tobytes()
        with wave.open(str(path), "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(self.rate)
            out.writeframes(data)
        return Path(path)


def measure(path):
    """What sox hears in a recording once the silence around the sound is cut.

    Returns a dict of sox's `stat` figures (floats), e.g. "Length (seconds)",
    "RMS amplitude", "Maximum amplitude", "Rough frequency" (spaces
    inside names made single); a recording without sound gives a length of 0.
    """
    result = subprocess.run(
        ["sox", str(path), "-n", "silence", "1", "0.005", "1%", "reverse",
         "silence", "1", "0.005", "1%", "reverse", "stat"],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True, timeout=60)
    figures = {}
    for line in result.stderr.decode(errors="replace").splitlines():
        name, colon, value = line.partition(":")
        if not colon:
            continue
        try:
            figures[" ".join(name.split())] = float(value.split()[0])
        except (ValueError, IndexError):
            pass
    return figures
