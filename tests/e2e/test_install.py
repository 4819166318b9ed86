"""`cmake --install` into a temporary prefix, and the installed files as a
desktop sees them: the validators' verdict, the icon renderings, and the
clock started through its desktop entry."""

import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path
from types import SimpleNamespace

from desktop_entry import APP_ID, exec_command, read_desktop_entry
from file_watch import OpenedFiles
from harness import FAKETIME_LIBRARY, HANG_GUARD, Desktop, wait_until
from pulse import measure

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


def launch(desktop, entry, program, faketime):
    """Starts a desktop entry on the desktop as its menu would (gio launch),
    with the wall clock at `faketime`; the started program, ended with the
    desktop."""
    already = set(processes_of(program))
    env = {**desktop.env, "LD_PRELOAD": FAKETIME_LIBRARY, "FAKETIME": faketime,
           "FAKETIME_DONT_FAKE_MONOTONIC": "1", "FAKETIME_DONT_RESET": "1"}
    desktop.assert_private_buses()
    # The program inherits gio's output: the test must not wait for it to close.
    subprocess.run(["gio", "launch", str(entry)], env=env, check=True, timeout=HANG_GUARD,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    pid = wait_until(lambda: next(iter(set(processes_of(program)) - already), None), timeout=10,
                     what=f"{entry} to start {program}")
    desktop.callback(end_process, pid)
    return SimpleNamespace(pid=pid)


def processes_of(program):
    for entry in Path("/proc").iterdir():
        try:
            if entry.name.isdigit() and os.readlink(entry / "exe") == str(program):
                yield int(entry.name)
        except OSError:
            pass


def end_process(pid):
    """Ends a process that is not our child: it is gone once its /proc entry
    no longer names a program."""
    for signal_number in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.kill(pid, signal_number)
            wait_until(lambda: not Path(f"/proc/{pid}/exe").exists(), timeout=10, what=f"process {pid} to end")
            return
        except ProcessLookupError:
            return
        except AssertionError:
            if signal_number == signal.SIGKILL:
                raise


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
        signal_sound = measure(companions / "chronel.wav")
        with Desktop() as desktop, OpenedFiles(companions) as opened, desktop.pulse.record() as recording:
            # The time signal begins at xx:59:57. The clock's start-up, which
            # takes up to a few seconds on a busy machine, must be over by then.
            clock = launch(desktop, self.entry_file, self.prefix / "bin/chronel",
                           faketime=time.strftime("@%Y-%m-%d %H:59:45"))
            self.assertEqual(Path(os.readlink(f"/proc/{clock.pid}/cwd")), companions)

            self.assertTrue(recording.wait_for_sound(timeout=25), "no time signal was heard")
            self.assertTrue(opened.wait_for("chronel.wav", timeout=5))
            begun = recording.first_sound_index()
            recording.wait_for_samples(begun + int((signal_sound["Length (seconds)"] + 1) * recording.rate),
                                       timeout=15)
            heard = measure(recording.save(desktop.folder / "heard.wav"))
            self.assertAlmostEqual(heard["Length (seconds)"], signal_sound["Length (seconds)"], delta=0.25)
            self.assertAlmostEqual(heard["Rough frequency"], signal_sound["Rough frequency"],
                                   delta=0.1 * signal_sound["Rough frequency"])

            # ヘルプ is the fifth command of the clock's menu.
            window = wait_until(lambda: desktop.clock_window(clock), timeout=15, what="the clock window")
            # A desktop's dock and window switcher find the entry by the window's class.
            wm_class = desktop.x(["xprop", "-id", window.id, "WM_CLASS"]).split("=", 1)[1]
            self.assertEqual(wm_class.split(",")[-1].strip().strip('"'), self.entry["StartupWMClass"])
            shown = desktop.windows_of(clock)
            desktop.assert_private_buses()
            desktop.x(["xdotool", "mousemove", "--window", window.id, "10", "10", "click", "3"])
            wait_until(lambda: len(desktop.windows_of(clock)) > len(shown), timeout=10, what="the menu")
            desktop.x(["xdotool", "key", "Down", "Down", "Down", "Down", "Down", "Return"])
            wait_until(lambda: any(viewer.name() == "Chronel ヘルプ" for viewer in desktop.windows_of_program(clock)),
                       timeout=15, what="the help viewer")
            self.assertTrue(opened.wait_for("chronel.hlp", timeout=5))

if __name__ == "__main__":
    unittest.main()
