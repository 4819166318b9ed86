"""The Debian package: what it holds, what it depends on, and lintian's verdict.

The package is built with CPack from the test's build folder into a folder of
its own, unpacked into a throw-away root (dpkg -x), and looked at there; its
dependencies are checked against the packages of this machine, which has
everything the program needs.
"""

import os
import re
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
                          text=True, timeout=300, **options)


def png_size(path):
    header = Path(path).read_bytes()[:24]
    if header[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return int.from_bytes(header[16:20], "big"), int.from_bytes(header[20:24], "big")


def depends_clauses(field):
    """A Depends field as a list of clauses, each a list of (package, relation, version)."""
    clauses = []
    for clause in field.split(","):
        alternatives = []
        for alternative in clause.split("|"):
            match = re.fullmatch(r"\s*([a-z0-9][a-z0-9+.-]*)(?::\w+)?\s*(?:\(\s*([<>=]+)\s*([^)\s]+)\s*\))?\s*",
                                 alternative)
            if match is None:
                raise AssertionError(f"unreadable dependency {alternative!r} in {field!r}")
            alternatives.append(match.groups())
        clauses.append(alternatives)
    return clauses


def installed_version(package):
    result = subprocess.run(["dpkg-query", "-W", "-f=${Status}\t${Version}", package],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    status, _, version = result.stdout.partition("\t")
    return version if result.returncode == 0 and status.endswith(" installed") else None


def satisfied(package, relation, version):
    have = installed_version(package)
    if have is None:
        return False
    if relation is None:
        return True
    return subprocess.run(["dpkg", "--compare-versions", have, relation, version]).returncode == 0


def owning_package(library_path):
    """The package that holds a library, under any of the names that
    merged-/usr systems give it (/lib and /usr/lib are one folder)."""
    path = str(library_path)
    for name in (path, str(Path(path).resolve()), path.removeprefix("/usr"), "/usr" + path):
        result = subprocess.run(["dpkg-query", "-S", name], stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, text=True)
        if result.returncode == 0:
            return result.stdout.split(":", 1)[0].strip()
    raise AssertionError(f"no package holds {path}")


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = Path(tempfile.mkdtemp(prefix="chronel-package-"))
        try:
            run("cpack", "-G", "DEB", "--config", str(BUILD_DIR / "CPackConfig.cmake"),
                "-B", str(cls.folder / "out"), cwd=cls.folder)
            packages = list((cls.folder / "out").glob("*.deb"))
            if len(packages) != 1:
                raise AssertionError(f"CPack made {packages}, not one package")
            cls.package = packages[0]
            cls.root = cls.folder / "root"
            run("dpkg-deb", "-x", str(cls.package), str(cls.root))
        except BaseException:
            shutil.rmtree(cls.folder, ignore_errors=True)
            raise

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def field(self, name):
        return run("dpkg-deb", "-f", str(self.package), name).stdout.strip()

    def test_control_names_the_package_for_this_machine(self):
        self.assertEqual(self.field("Package"), "chronel")
        self.assertEqual(self.field("Architecture"), run("dpkg", "--print-architecture").stdout.strip())
        self.assertRegex(self.field("Version"), r"^\d+\.\d+-\d+$")
        self.assertTrue(self.field("Maintainer"))

    def test_holds_the_program_its_companions_and_desktop_integration_under_usr(self):
        files = {str(path.relative_to(self.root)) for path in self.root.rglob("*") if not path.is_dir()}
        expected = {
            "usr/bin/chronel",
            "usr/lib/chronel/chronel-sound.so",
            "usr/share/chronel/chronel.wav",
            "usr/share/chronel/chronel.hlp",
            f"usr/share/applications/{APP_ID}.desktop",
            f"usr/share/metainfo/{APP_ID}.metainfo.xml",
            "usr/share/doc/chronel/copyright",
            "usr/share/doc/chronel/changelog.Debian.gz",
            "usr/share/man/man1/chronel.1.gz",
        } | {f"usr/share/icons/hicolor/{size}x{size}/apps/chronel.png" for size in ICON_SIZES}
        self.assertEqual(files, expected)
        self.assertTrue(os.access(self.root / "usr/bin/chronel", os.X_OK))
        for size in ICON_SIZES:
            self.assertEqual(png_size(self.root / f"usr/share/icons/hicolor/{size}x{size}/apps/chronel.png"),
                             (size, size))

    def test_menu_entry_starts_the_installed_program_in_its_companions_folder(self):
        entry = read_desktop_entry(self.root / f"usr/share/applications/{APP_ID}.desktop")
        self.assertEqual(exec_command(entry), ["/usr/bin/chronel"])
        self.assertEqual(entry["Path"], "/usr/share/chronel")
        self.assertEqual(entry["Icon"], "chronel")
        run("appstreamcli", "validate-tree", "--no-net", str(self.root))
        found = run("appstreamcli", "validate-tree", "--no-net", "--explain", str(self.root))
        self.assertNotIn("dir-no-metadata-found", found.stdout + found.stderr)

    def test_metainfo_names_the_app_id_and_the_mit_licence(self):
        metainfo = ElementTree.parse(self.root / f"usr/share/metainfo/{APP_ID}.metainfo.xml").getroot()
        self.assertEqual(metainfo.findtext("id"), APP_ID)
        self.assertEqual(metainfo.findtext("launchable"), f"{APP_ID}.desktop")
        self.assertEqual(metainfo.findtext("project_license"), "MIT")

    def test_copyright_carries_the_licence_file_word_for_word(self):
        paragraphs = [dict(re.findall(r"(?m)^(\S[^:]*):[ ]?(.*(?:\n[ \t].*)*)", paragraph))
                      for paragraph in (self.root / "usr/share/doc/chronel/copyright").read_text().split("\n\n")]
        files = next(paragraph for paragraph in paragraphs if paragraph.get("Files") == "*")
        self.assertEqual(files["License"], "Expat")
        licence = next(paragraph["License"] for paragraph in paragraphs
                       if "Files" not in paragraph and paragraph.get("License", "").startswith("Expat\n"))
        text = "\n".join("" if line == " ." else line[1:] for line in licence.split("\n")[1:])
        source = (SOURCE_DIR / "LICENSE").read_text()
        self.assertTrue(source.startswith("MIT License\n"))
        holder = re.search(r"(?m)^Copyright \(c\) (.*)$", source).group(1)
        self.assertEqual(files["Copyright"], holder)
        self.assertEqual(text, source.split(f"{holder}\n\n", 1)[1].strip())

    def test_desktop_files_carry_no_stand_in_address(self):
        for path in (f"usr/share/metainfo/{APP_ID}.metainfo.xml", f"usr/share/applications/{APP_ID}.desktop",
                     "usr/share/doc/chronel/copyright"):
            with self.subTest(path=path):
                self.assertNotRegex((self.root / path).read_text(), r"example\.(org|com|net)")

    def test_depends_on_every_library_the_program_links_on_its_fonts_qt_translations_and_wayland(self):
        depends = depends_clauses(self.field("Depends"))
        named = {package for clause in depends for package, _, _ in clause}
        self.assertLessEqual({"fonts-ipafont-gothic", "fonts-liberation2", "qt6-translations-l10n", "qt6-wayland",
                              "libqt6widgets6", "libpulse0"}, named)
        # The program, and the sound module it loads at its first sound.
        for binary in ("usr/bin/chronel", "usr/lib/chronel/chronel-sound.so"):
            path = self.root / binary
            needed = re.findall(r"^\s*NEEDED\s+(\S+)", run("objdump", "-p", str(path)).stdout, re.M)
            resolved = dict(re.findall(r"^\s*(\S+) => (/\S+)", run("ldd", str(path)).stdout, re.M))
            for library in needed:
                with self.subTest(binary=binary, library=library):
                    self.assertIn(owning_package(resolved[library]), named)
        for clause in depends:
            with self.subTest(dependency=clause):
                self.assertTrue(any(satisfied(*alternative) for alternative in clause))

    def test_lintian_finds_no_error(self):
        result = subprocess.run(["lintian", "--fail-on", "error", str(self.package)],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=300)
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertNotRegex(result.stdout, r"(?m)^E: ")


if __name__ == "__main__":
    unittest.main()
