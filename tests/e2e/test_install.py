"""`cmake --install` into a temporary prefix, and the installed files as a
desktop sees them: the validators' verdict, the icon renderings, and the
clock started through its desktop entry."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path

from desktop_entry import APP_ID, exec_command, read_desktop_entry
from file_watch import OpenedFiles
from pulse import PulseServer, measure

BUILD_DIR = Path(os.environ.get("CHRONEL_BUILD_DIR", "../../build"))
SOURCE_DIR = Path(os.environ.get("CHRONEL_SOURCE_DIR", "../.."))

ICON_SIZES = (32, 48, 64, 128, 256)


def run(*command, **options):
    return subprocess.run(command, check=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=300, **options)


def pixels(image):
    """The image's pixels as rows of RGBA byte quadruples, read by ImageMagick."""
    size = run("identify", "-format", "%w %h", str(image)).stdout.split()
    width, height = int(size[0]), int(size[1])
    data = run("convert", str(image), "-depth", "8", "rgba:-").stdout
    quads = [data[index:index + 4] for index in range(0, len(data), 4)]
    return [quads[row * width:(row + 1) * width] for row in range(height)]


def drawn_icon():
    """The icon file that the program's resources name :/chronel/icon."""
    qrc = SOURCE_DIR / "resources/chronel.qrc"
    for resource in ElementTree.parse(qrc).getroot().iter("qresource"):
        for file in resource.iter("file"):
            name = file.get("alias") or file.text
            if resource.get("prefix", "/").strip("/") + "/" + name == "chronel/icon":
                return qrc.parent / file.text
    raise AssertionError(f"{qrc} names no :/chronel/icon")


def opaque(pixel):
    return pixel if pixel[3] else b"\0\0\0\0"


FAKETIME_LIBRARY = "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1"


class DesktopSession:
    """An X server with a window manager, a sound server and no D-Bus, in which
    a desktop entry is started as a desktop's menu starts it (gio launch)."""

    def __init__(self, folder):
        self.folder = Path(folder)
        self.processes = []
        self.pulse = PulseServer()

    def __enter__(self):
        self.folder.mkdir(parents=True)
        try:
            self.pulse.__enter__()
            read, write = os.pipe()
            self.processes.append(subprocess.Popen(
                ["Xvfb", "-displayfd", str(write), "-nolisten", "tcp", "-screen", "0", "1024x768x24"],
                pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            os.close(write)
            with os.fdopen(read) as display:
                number = display.readline().strip()
            if not number:
                raise RuntimeError("Xvfb did not start")
            runtime = self.folder / "runtime"
            runtime.mkdir(mode=0o700)
            no_bus = "unix:path=" + str(self.folder / "no-bus")
            self.env = {**os.environ, "DISPLAY": ":" + number,
                        "XDG_CONFIG_HOME": str(self.folder / "config"), "XDG_RUNTIME_DIR": str(runtime),
                        "DBUS_SESSION_BUS_ADDRESS": no_bus, "DBUS_SYSTEM_BUS_ADDRESS": no_bus}
            self.env.pop("QT_QPA_PLATFORM", None)
            self.processes.append(subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL,
                                                   stderr=subprocess.DEVNULL))
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            if isinstance(process, int):
                try:
                    os.kill(process, 15)
                except ProcessLookupError:
                    pass
                wait_until(lambda: not Path(f"/proc/{process}").exists(), timeout=10)
            else:
                process.terminate()
                process.wait(timeout=10)
        self.processes.clear()
        self.pulse.__exit__(None, None, None)
        return False

    def launch(self, entry, program):
        """Starts the entry at xx:59:55 of today and returns the started program's process id."""
        already = set(processes_of(program))
        env = {**self.env, "LD_PRELOAD": FAKETIME_LIBRARY, "FAKETIME": time.strftime("@%Y-%m-%d %H:59:55"),
               "FAKETIME_DONT_FAKE_MONOTONIC": "1", "FAKETIME_DONT_RESET": "1"}
        # The program inherits gio's output: the test must not wait for it to close.
        subprocess.run(["gio", "launch", str(entry)], env=env, check=True, timeout=60,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        started = []
        if not wait_until(lambda: started.extend(set(processes_of(program)) - already) or started, timeout=10):
            raise AssertionError(f"{entry} started no {program}")
        self.processes.extend(started)
        return started[0]

    def xdotool(self, *arguments):
        return run("xdotool", *arguments, env=self.env).stdout.decode().split()

    def windows_of(self, process):
        return subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process)], env=self.env,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout.split()

    def wait_for_window(self, name, timeout=15):
        found = []
        wait_until(lambda: found.extend(subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", name], env=self.env,
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout.split()) or found,
            timeout=timeout)
        return found[0] if found else None


def processes_of(program):
    for entry in Path("/proc").iterdir():
        try:
            if entry.name.isdigit() and os.readlink(entry / "exe") == str(program):
                yield int(entry.name)
        except OSError:
            pass


def wait_until(condition, timeout, step=0.05):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() >= deadline:
            return False
        time.sleep(step)
    return True


class InstallTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # A space in the prefix: the desktop entry must quote what it starts.
        cls.folder = Path(tempfile.mkdtemp(prefix="chronel-install-"))
        cls.prefix = cls.folder / "a prefix"
        try:
            run("cmake", "--install", str(BUILD_DIR), "--prefix", str(cls.prefix))
        except BaseException:
            shutil.rmtree(cls.folder, ignore_errors=True)
            raise
        cls.entry_file = cls.prefix / f"share/applications/{APP_ID}.desktop"
        cls.entry = read_desktop_entry(cls.entry_file)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def test_installed_entry_and_metainfo_pass_their_validators(self):
        for command in (["desktop-file-validate", str(self.entry_file)],
                        ["appstreamcli", "validate", "--no-net",
                         str(self.prefix / f"share/metainfo/{APP_ID}.metainfo.xml")]):
            with self.subTest(command=command[0]):
                result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                        text=True, timeout=60)
                self.assertEqual(result.returncode, 0, result.stdout)

    def test_entry_starts_the_installed_program_in_the_folder_of_its_companion_files(self):
        self.assertEqual(exec_command(self.entry), [str(self.prefix / "bin/chronel")])
        self.assertEqual(Path(self.entry["Path"]), self.prefix / "share/chronel")
        for companion in ("chronel.wav", "chronel.hlp"):
            with self.subTest(companion=companion):
                self.assertEqual((Path(self.entry["Path"]) / companion).read_bytes(),
                                 (SOURCE_DIR / "resources" / companion).read_bytes())
        self.assertTrue(self.entry["Name[ja]"])
        self.assertTrue(self.entry["Comment[ja]"])

    def test_icon_renderings_repeat_the_drawn_pixels_without_smoothing(self):
        drawn = [[opaque(pixel) for pixel in row] for row in pixels(drawn_icon())]
        self.assertEqual((len(drawn), len(drawn[0])), (32, 32))
        colours = {pixel for row in drawn for pixel in row}
        for size in ICON_SIZES:
            with self.subTest(size=size):
                rendering = pixels(self.prefix / f"share/icons/hicolor/{size}x{size}/apps/chronel.png")
                rendering = [[opaque(pixel) for pixel in row] for row in rendering]
                self.assertEqual((len(rendering), len(rendering[0])), (size, size))
                if size % 32 == 0:
                    scale = size // 32
                    differing = [(x, y) for y in range(size) for x in range(size)
                                 if rendering[y][x] != drawn[y // scale][x // scale]]
                    self.assertEqual(len(differing), 0, f"{len(differing)} pixels differ, the first at {differing[:1]}")
                else:
                    new = {pixel for row in rendering for pixel in row} - colours
                    self.assertEqual(len(new), 0, f"{len(new)} colours the drawn icon does not have")

    def test_started_from_its_entry_it_plays_and_opens_the_installed_companions(self):
        companions = Path(self.entry["Path"])
        signal = measure(companions / "chronel.wav")
        with DesktopSession(self.folder / "session") as session, \
                OpenedFiles(companions) as opened, session.pulse.record() as recording:
            clock = session.launch(self.entry_file, self.prefix / "bin/chronel")
            self.assertEqual(Path(os.readlink(f"/proc/{clock}/cwd")), companions)

            # Started at xx:59:55: the signal begins at xx:59:57.
            self.assertTrue(recording.wait_for_sound(timeout=15), "no time signal was heard")
            self.assertTrue(opened.wait_for("chronel.wav", timeout=5))
            begun = recording.first_sound_index()
            recording.wait_for_samples(begun + int((signal["Length (seconds)"] + 1) * recording.rate),
                                       timeout=15)
            heard = measure(recording.save(self.folder / "heard.wav"))
            self.assertAlmostEqual(heard["Length (seconds)"], signal["Length (seconds)"], delta=0.25)
            self.assertAlmostEqual(heard["Rough frequency"], signal["Rough frequency"],
                                   delta=0.1 * signal["Rough frequency"])

            # ヘルプ is the fifth command of the clock's menu. The right click
            # reaches no bus: both addresses name a socket nobody serves.
            for bus in ("DBUS_SESSION_BUS_ADDRESS", "DBUS_SYSTEM_BUS_ADDRESS"):
                socket = Path(session.env[bus].removeprefix("unix:path="))
                self.assertEqual(socket.parent, session.folder)
                self.assertFalse(socket.exists())
            window = session.wait_for_window("^Chronel$")
            shown = session.windows_of(clock)
            session.xdotool("mousemove", "--window", window, "10", "10", "click", "3")
            self.assertTrue(wait_until(lambda: len(session.windows_of(clock)) > len(shown), timeout=10),
                            "the menu did not open")
            session.xdotool("key", "Down", "Down", "Down", "Down", "Down", "Return")
            self.assertTrue(session.wait_for_window("^Chronel ヘルプ$"), "the help viewer did not open")
            self.assertTrue(opened.wait_for("chronel.hlp", timeout=5))


if __name__ == "__main__":
    unittest.main()
