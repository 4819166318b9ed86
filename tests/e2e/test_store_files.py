"""A store that is no plain file, a link, read-only, or holds a text no window
could show: the clock comes up, ticks, says once that it cannot save where it
cannot, and ends on SIGTERM with whatever store it may keep whole."""

import os
import stat
import time
import unittest

from harness import FAKETIME_LIBRARY, Desktop, read_store, wait_until
from menu_desktop import client_geometry, drag

# Faked seconds per real second, the monotonic clock with them: the clock's
# minute moves every six seconds whatever its format.
SPEED = 10
FAKETIME = {"FAKETIME": f"@2026-12-20 09:00:00 x{SPEED}", "DONT_FAKE_MONOTONIC": "0"}
# Shows the seconds, where the store can be read.
SECONDS = "[Other]\nFormat=5\n"
# A bound on every wait, never a pause of its own. A clock that blocks in a
# file never ends at all.
TIMEOUT = 30


class StoreFiles(unittest.TestCase):

    def test_fifo_at_start(self):
        with Desktop() as desktop:
            store = desktop.store_file()
            store.parent.mkdir(parents=True)
            os.mkfifo(store)
            clock, window = self.start(desktop)
            self.assertNotices(desktop, clock, 1)
            self.assertTicks(desktop, window)
            self.end(desktop, clock)
            self.assertTrue(stat.S_ISFIFO(store.lstat().st_mode))

    def test_fifo_put_in_place_while_running(self):
        with Desktop() as desktop:
            desktop.seed_store(SECONDS)
            clock, window = self.start(desktop)
            store = desktop.store_file()
            wait_until(lambda: len(read_store(desktop.config_home).get("Font", {})) == 6, timeout=TIMEOUT,
                       what="the store written at start-up")
            store.rename(store.with_name("old.conf"))
            os.mkfifo(store)
            # A drop saves the new place.
            self.drag(desktop, window)
            self.assertNotices(desktop, clock, 1)
            self.assertTicks(desktop, window)
            self.end(desktop, clock)
            self.assertTrue(stat.S_ISFIFO(store.lstat().st_mode))

    def test_font_name_of_ten_megabytes(self):
        with Desktop() as desktop:
            desktop.seed_store(SECONDS + "[Font]\nName=" + "x" * (10 << 20) + "\n")
            clock, window = self.start(desktop)
            self.assertTicks(desktop, window)
            self.end(desktop, clock)
            saved = desktop.store()
            self.assertEqual(sum(len(keys) for keys in saved.values()), 40)
            self.assertEqual(saved["Font"]["Name"], "Arial")
            self.assertNotices(desktop, clock, 0)

    def test_linked_store_is_saved_through_its_link(self):
        with Desktop() as desktop:
            dotfiles = desktop.folder / "dotfiles"
            dotfiles.mkdir()
            target = dotfiles / "chronel.conf"
            target.write_text(SECONDS, encoding="utf-8")
            store = desktop.store_file()
            store.parent.mkdir(parents=True)
            store.symlink_to(target)
            clock, window = self.start(desktop)
            self.drag(desktop, window)
            wait_until(lambda: read_store(desktop.config_home).get("Start", {}).get("Left") not in (None, "80"),
                       timeout=TIMEOUT, what="the new place saved")
            self.assertTicks(desktop, window)
            self.end(desktop, clock)
            self.assertTrue(store.is_symlink())
            self.assertEqual(os.readlink(store), str(target))
            saved = desktop.store()
            self.assertEqual(sum(len(keys) for keys in saved.values()), 40)
            self.assertNotEqual(saved["Start"]["Left"], "80")
            self.assertEqual(sorted(path.name for path in dotfiles.iterdir()), ["chronel.conf"])
            self.assertNotices(desktop, clock, 0)

    def test_read_only_store_is_kept_and_told_once(self):
        with Desktop() as desktop:
            desktop.seed_store(SECONDS)
            first, _ = self.start(desktop)
            self.end(desktop, first)
            store = desktop.store_file()
            store.chmod(0o444)
            kept = store.read_bytes()

            clock, window = self.start(desktop)
            # The store holds what the start would write back: nothing to tell yet.
            self.assertNotices(desktop, clock, 0)
            self.drag(desktop, window)
            self.assertNotices(desktop, clock, 1)
            self.drag(desktop, window)
            self.assertTicks(desktop, window)
            self.assertNotices(desktop, clock, 1)
            self.end(desktop, clock)
            self.assertEqual(store.read_bytes(), kept)
            self.assertEqual(stat.S_IMODE(store.stat().st_mode), 0o444)

    def start(self, desktop):
        started = time.monotonic()
        clock = desktop.start_chronel(extra_env={"LD_PRELOAD": FAKETIME_LIBRARY, **FAKETIME})
        window = desktop.wait_for_clock(clock, timeout=TIMEOUT)
        print(f"{self.id()}: window after {time.monotonic() - started:.2f} s")
        return clock, window

    def end(self, desktop, clock):
        signalled = time.monotonic()
        desktop.signal(clock)
        self.assertEqual(desktop.wait_for_exit(clock, timeout=TIMEOUT), 0)
        print(f"{self.id()}: ended {time.monotonic() - signalled:.2f} s after SIGTERM")

    def drag(self, desktop, window):
        client = client_geometry(desktop, window.id)
        drag(desktop, (client.x + 10, client.y + client.height // 2), (40, 30))

    def assertTicks(self, desktop, window):
        """The clock's face changes on the screen, twice."""
        for _ in range(2):
            shown = face(desktop, window)
            wait_until(lambda: face(desktop, window) != shown, timeout=TIMEOUT, what="the clock face to move on")

    def assertNotices(self, desktop, clock, count):
        """`count` notices that the settings cannot be saved stand open."""
        if count:
            wait_until(lambda: notices(desktop, clock), timeout=TIMEOUT, what="the notice")
        self.assertEqual(len(notices(desktop, clock)), count)


def face(desktop, window):
    client = client_geometry(desktop, window.id)
    return desktop.screenshot().area(client.x, client.y, client.width, client.height)


def notices(desktop, clock):
    """The clock's message boxes saying that its settings cannot be saved: its
    windows but the clock, titled with the program's name."""
    return [window for window in desktop.message_windows(clock) if window.name() == "Chronel"]


if __name__ == "__main__":
    unittest.main()
