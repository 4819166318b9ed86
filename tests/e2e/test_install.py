"""`cmake --install` into a temporary prefix, and the installed files as a
desktop sees them: the validators' verdict, the icon renderings, and the
clock started through its desktop entry."""

import os
import shutil
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path

from desktop_entry import APP_ID, exec_command, read_desktop_entry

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


if __name__ == "__main__":
    unittest.main()
