"""Where the loader looks for the libraries of each binary the build makes,
in the build tree and installed: only in folders named absolutely or from
the binary's own place, never in the folder the program starts in (an empty
or a relative entry), where a library dropped there would be loaded."""

import os
import re
import subprocess
import tempfile
import unittest
from pathlib import Path

BUILD_DIR = Path(os.environ.get("CHRONEL_BUILD_DIR", "../../build")).resolve()
HANG_GUARD = 300


def run(*command):
    return subprocess.run(command, check=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                          timeout=HANG_GUARD).stdout


def binaries(folder):
    """The ELF files under a folder, CMake's own scratch files left out."""
    for path in sorted(folder.rglob("*")):
        if path.is_file() and not path.is_symlink() and "CMakeFiles" not in path.parts:
            with path.open("rb") as file:
                if file.read(4) == b"\x7fELF":
                    yield path


def search_path(binary):
    """The entries of a binary's RUNPATH or RPATH, in order; none when it has neither."""
    found = re.search(r"\((?:RUNPATH|RPATH)\)\s+Library r(?:un)?path: \[(.*)\]", run("readelf", "-d", str(binary)))
    return found.group(1).split(":") if found else []


def origin_folders(binary):
    return [Path(entry.replace("$ORIGIN", str(binary.parent))).resolve() for entry in search_path(binary)]


class LibraryPaths(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix_folder = tempfile.TemporaryDirectory(prefix="chronel-paths-")
        cls.prefix = Path(cls.prefix_folder.name)
        run("cmake", "--install", str(BUILD_DIR), "--prefix", str(cls.prefix))

    @classmethod
    def tearDownClass(cls):
        cls.prefix_folder.cleanup()

    def test_every_entry_is_absolute_or_from_the_binarys_place(self):
        for tree in (BUILD_DIR, self.prefix):
            for binary in binaries(tree):
                for entry in search_path(binary):
                    with self.subTest(binary=str(binary), entry=entry):
                        self.assertTrue(entry.startswith(("/", "$ORIGIN/")), search_path(binary))

    def test_the_program_finds_its_sound_module_in_both_trees(self):
        for program in (BUILD_DIR / "chronel", self.prefix / "bin/chronel"):
            with self.subTest(program=str(program)):
                program = program.resolve()
                self.assertTrue(any((folder / "chronel-sound.so").is_file() for folder in origin_folders(program)),
                                search_path(program))


if __name__ == "__main__":
    unittest.main()
