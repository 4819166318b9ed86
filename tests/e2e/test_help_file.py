"""A help file that names a pipe and pictures outside its folder: ヘルプ opens
the viewer, which draws none of them but its own folder's picture, and the clock goes on, so that a stop
request still saves its settings."""

import os
import signal
import subprocess
import unittest

from harness import HANG_GUARD, Desktop, wait_until
from menu_desktop import HELP, TIMEOUT, choose, client_geometry, open_menu, start_clock, windows_named

HELP_TITLE = "Chronel ヘルプ"
RED = (255, 0, 0)
BLUE = (0, 0, 255)


class HelpFileTest(unittest.TestCase):
    def test_a_pipe_and_pictures_elsewhere_neither_stop_the_clock_nor_show(self):
        with Desktop() as desktop:
            desktop.assert_private_buses()
            elsewhere = desktop.folder / "elsewhere"
            elsewhere.mkdir()
            red = elsewhere / "red.png"
            for color, path in (("red", red), ("blue", desktop.start_folder / "blue.png")):
                subprocess.run(["convert", "-size", "40x30", f"xc:{color}", str(path)], check=True, timeout=HANG_GUARD)
            # A pipe with no writer holds a reader's open() for ever.
            os.mkfifo(desktop.start_folder / "pipe.png")
            up_to_the_root = "../" * (len(desktop.start_folder.parts) - 1)
            # The picture of its own folder is drawn, and shows when the page is.
            pictures = ["blue.png", "pipe.png", str(red), "../elsewhere/red.png", up_to_the_root + str(red).lstrip("/")]
            (desktop.start_folder / "chronel.hlp").write_text(
                f"<html><head><title>{HELP_TITLE}</title></head><body><p>ヘルプ</p>"
                + "".join(f'<img src="{picture}"> ' for picture in pictures) + "</body></html>", encoding="utf-8")
            clock = start_clock(desktop)

            open_menu(desktop, clock, clock.text)
            choose(desktop, HELP)
            viewer = wait_until(lambda: windows_named(desktop, clock, HELP_TITLE), timeout=TIMEOUT,
                                what="the help viewer")[0]
            shown = client_geometry(desktop, viewer.id)

            def drawn():
                """The viewer's pixels, once its page is on the screen."""
                shot = desktop.screenshot("help")
                left, top = max(shown.x, 0), max(shown.y, 0)
                pixels = shot.area(left, top, min(shown.width, shot.width - left), min(shown.height, shot.height - top))
                return (shot, pixels) if BLUE in pixels.values() else None
            shot, pixels = wait_until(drawn, timeout=TIMEOUT, what="the help page on the screen")
            self.assertFalse(RED in pixels.values(), f"a picture from outside the folder is shown: {shot.path}")

            # The clock still answers: a stop request saves its settings.
            desktop.store_file().unlink()
            desktop.signal(clock.process, signal.SIGTERM)
            self.assertEqual(desktop.wait_for_exit(clock.process, timeout=TIMEOUT), 0)
            self.assertEqual(desktop.store()["Start"]["Left"], "80")


if __name__ == "__main__":
    unittest.main()
