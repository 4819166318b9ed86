"""One clock per user: a second start is refused, a killed one blocks nothing."""

import signal
import unittest

from harness import Desktop, wait_until
from menu_desktop import client_geometry


def box_pixels(desktop, box):
    """The pixels of the message box's client area, once its text is drawn."""
    area = client_geometry(desktop, box.id)

    def drawn():
        pixels = desktop.screenshot().area(area.x, area.y, area.width, area.height).values()
        return list(pixels) if any(max(pixel) < 64 for pixel in pixels) else None
    return wait_until(drawn, timeout=15, what="the message box's text")


class SingleInstance(unittest.TestCase):
    def test_second_start_is_refused_and_a_killed_clock_leaves_no_block(self):
        with Desktop() as desktop:
            first = desktop.start_chronel()
            desktop.wait_for_clock(first)
            stored = wait_until(lambda: desktop.store_file().read_bytes(), timeout=10, what="the settings file")
            stamp = desktop.store_file().stat().st_mtime_ns

            second = desktop.start_chronel()
            # Its message box is its only window; OK ends the process.
            box = wait_until(lambda: desktop.windows_of(second), timeout=15, what="the message box")[0]
            self.assertIsNone(desktop.clock_window(second))
            # Its OK button is as plain as the dialogs' buttons. A stock OK
            # icon is a green tick; the box is otherwise drawn in greys and a
            # blue focus frame, so no pixel of it leans from blue to green.
            self.assertEqual([pixel for pixel in box_pixels(desktop, box) if pixel[1] - pixel[2] > 15], [])
            desktop.x(["xdotool", "windowactivate", "--sync", box.id, "key", "--clearmodifiers", "Return"])
            self.assertEqual(desktop.wait_for_exit(second), 0)

            self.assertIsNone(first.poll())
            desktop.wait_for_clock(first)
            self.assertEqual(desktop.store_file().read_bytes(), stored)
            self.assertEqual(desktop.store_file().stat().st_mtime_ns, stamp)

            desktop.signal(first, signal.SIGKILL)
            desktop.wait_for_exit(first)
            after_kill = desktop.start_chronel()
            desktop.wait_for_clock(after_kill)

    def test_a_lock_file_that_cannot_be_had_still_refuses_a_second_clock(self):
        for spoilt in ("folder", "link"):
            with self.subTest(spoilt), Desktop() as desktop:
                lock = desktop.runtime / "chronel.lock"
                if spoilt == "folder":
                    lock.mkdir()
                else:
                    lock.symlink_to(desktop.folder / "elsewhere")
                first = desktop.start_chronel()
                desktop.wait_for_clock(first)

                second = desktop.start_chronel()
                box = wait_until(lambda: desktop.windows_of(second), timeout=15, what="the message box")[0]
                self.assertIsNone(desktop.clock_window(second))
                desktop.x(["xdotool", "windowactivate", "--sync", box.id, "key", "--clearmodifiers", "Return"])
                self.assertEqual(desktop.wait_for_exit(second), 0)
                self.assertIsNone(first.poll())


if __name__ == "__main__":
    unittest.main()
