"""Help files made to hurt: ヘルプ opens the viewer in a process of its own,
which shows the page or is ended within its bounds and reported, while the
clock goes on ticking and ends on a stop request with its settings saved."""

import os
import re
import signal
import subprocess
import threading
import time
import unittest

from harness import HANG_GUARD, TWIPS_PER_PIXEL, Desktop, started_by, wait_until
from menu_desktop import HELP, TIMEOUT, choose, client_geometry, open_menu, start_clock

HELP_TITLE = "Chronel ヘルプ"
RED = (255, 0, 0)
BLUE = (0, 0, 255)
# Seconds shown, the clock below and right of where the viewer opens, so
# that its seconds stay in sight.
STORE = f"[Other]\nFormat=1\n[Start]\nLeft={700 * TWIPS_PER_PIXEL}\nTop={660 * TWIPS_PER_PIXEL}\n"
# Every key the clock saves.
STORE_KEYS = 40
# What a stop request is given to end the clock, its settings saved.
EXIT_BOUND = 2
# Long enough for a viewer to use up its processor time on a loaded machine.
VIEWER_BOUND = 120


def page(body, head=""):
    """A help page whose own folder's picture, drawn first, shows once the page is on the screen."""
    return (f'<html><head><title>{HELP_TITLE}</title>{head}</head><body><p>ヘルプ</p><img src="blue.png">{body}'
            "</body></html>")


def nested(opening, closing, depth, inner="x"):
    return opening * depth + inner + closing * depth


def picture(path, color, size="40x30"):
    subprocess.run(["convert", "-size", size, f"xc:{color}", str(path)], check=True, timeout=HANG_GUARD)


def resident_peak(pid):
    """A process's peak resident memory in MB, or 0 once it is gone."""
    try:
        with open(f"/proc/{pid}/status", encoding="ascii") as status:
            return int(re.search(r"VmHWM:\s+(\d+)", status.read()).group(1)) // 1024
    except (OSError, AttributeError):
        return 0


class PipeWatch(threading.Thread):
    """Tells whether anyone opened a pipe for reading: a writer's open that
    does not wait succeeds only while a reader is there, and lets that
    reader go on."""

    def __init__(self, path):
        super().__init__(daemon=True)
        self.path, self.opened, self.stopped = path, False, threading.Event()

    def run(self):
        while not self.stopped.wait(0.005):
            try:
                os.close(os.open(self.path, os.O_WRONLY | os.O_NONBLOCK))
                self.opened = True
            except OSError:
                pass


# Each case: what it puts in the help folder, and how the viewer must end:
# "shown" (its page on the screen), "refused" (ended within its bounds and
# reported by the clock), or "either" where a fast machine lays out in time
# what a slow one does not.
def same_name_as_picture_and_style_sheet(name):
    return page(f'<img src="{name}">', head=f'<link rel="stylesheet" type="text/css" href="{name}">')


def fifo(folder):
    os.mkfifo(folder / "pipe.png")
    return same_name_as_picture_and_style_sheet("pipe.png")


def elsewhere(folder):
    red = folder.parent / "elsewhere" / "red.png"
    red.parent.mkdir(exist_ok=True)
    picture(red, "red")
    up_to_the_root = "../" * (len(folder.parts) - 1)
    also = [str(red), up_to_the_root + str(red).lstrip("/")]
    return same_name_as_picture_and_style_sheet("../elsewhere/red.png").replace(
        "</body>", "".join(f'<img src="{name}">' for name in also) + "</body>")


def queried(size):
    def make(folder):
        picture(folder / "bomb.png", "blue", size)
        return page("".join(f'<img src="bomb.png?{query}" width="8" height="8">' for query in range(60)))
    return make


CASES = [
    ("a pipe as picture and style sheet", fifo, "shown"),
    ("a picture elsewhere as picture and style sheet", elsewhere, "shown"),
    ("/dev/zero as picture and style sheet", lambda folder: same_name_as_picture_and_style_sheet("/dev/zero"),
     "shown"),
    ("5600x5600 picture queried 60 times", queried("5600x5600"), "shown"),
    ("4000x4000 picture queried 60 times", queried("4000x4000"), "shown"),
    ("20 nested tables", lambda folder: page(nested("<table><tr><td>", "</td></tr></table>", 20)), "either"),
    ("40 nested tables", lambda folder: page(nested("<table><tr><td>", "</td></tr></table>", 40)), "refused"),
    ("4 MB of flat paragraphs", lambda folder: page("<p>x</p>" * (4 * 1024 * 1024 // 8 - 64)), "either"),
    ("2.5 MB of nested div", lambda folder: page(nested("<div>", "</div>", 2500 * 1024 // 11)), "either"),
    ("2.4 MB of nested ul", lambda folder: page(nested("<ul><li>", "</li></ul>", 2400 * 1024 // 17)), "either"),
]


class HelpFileTest(unittest.TestCase):
    def test_whatever_the_help_file_the_clock_ticks_and_ends(self):
        with Desktop() as desktop:
            desktop.assert_private_buses()
            figures = []
            for name, make, outcome in CASES:
                with self.subTest(name):
                    figures.append((name, *self.view(desktop, make, outcome)))
            for figure in figures:
                print("%-48s %-8s %6.1f s  clock %4d MB  viewer %4d MB  exit %.2f s" % figure)

    def view(self, desktop, make, outcome):
        """Opens the help that `make` writes; checks the outcome, the ticks and the exit."""
        folder = desktop.start_folder
        for made in ("chronel.hlp", "blue.png", "pipe.png", "bomb.png"):
            (folder / made).unlink(missing_ok=True)
        picture(folder / "blue.png", "blue")
        (folder / "chronel.hlp").write_text(make(folder), encoding="utf-8")
        watch = PipeWatch(folder / "pipe.png")
        if (folder / "pipe.png").exists():
            watch.start()
        desktop.seed_store(STORE)
        clock = start_clock(desktop)
        try:
            return self.watch(desktop, clock, watch, outcome)
        finally:
            watch.stopped.set()
            if clock.process.poll() is None:
                clock.process.kill()
                clock.process.wait(timeout=HANG_GUARD)

    def watch(self, desktop, clock, watch, outcome):
        """Chooses ヘルプ and follows the clock and its viewer to the clock's end."""
        shown = lambda: desktop.screenshot("tick").area(clock.geometry.x, clock.geometry.y, clock.geometry.width,
                                                           clock.geometry.height)

        open_menu(desktop, clock, clock.text)
        chosen = time.monotonic()
        choose(desktop, HELP)
        # The clock ticks while the viewer works.
        before = shown()
        wait_until(lambda: shown() != before, timeout=TIMEOUT, what="the seconds to change")
        viewer, peak = None, 0

        def ended():
            nonlocal viewer, peak
            viewer = (started_by(clock.process.pid) or [viewer])[0]
            peak = max(peak, resident_peak(viewer)) if viewer else 0
            reports = [window for window in desktop.message_windows(clock.process) if window.name() == "Chronel"]
            pages = [window for window in desktop.windows_of_program(clock.process) if window.name() == HELP_TITLE]
            if reports:
                return "refused", reports[0]
            if pages and BLUE in self.drawn(desktop, pages[0]).values():
                return "shown", pages[0]
            return None

        (seen, window) = wait_until(ended, timeout=VIEWER_BOUND, what="the page or its refusal")
        took = time.monotonic() - chosen
        if outcome != "either":
            self.assertEqual(seen, outcome)
        if seen == "shown":
            self.assertFalse(RED in self.drawn(desktop, window).values(), "a picture from outside the folder is shown")
        before = shown()
        wait_until(lambda: shown() != before, timeout=TIMEOUT, what="the seconds to change")
        watch.stopped.set()
        self.assertFalse(watch.opened, "the pipe was opened")

        clock_peak = resident_peak(clock.process.pid)
        desktop.store_file().unlink()
        asked = time.monotonic()
        desktop.signal(clock.process, signal.SIGTERM)
        self.assertEqual(desktop.wait_for_exit(clock.process, timeout=EXIT_BOUND), 0)
        exit_time = time.monotonic() - asked
        self.assertIsNotNone(viewer, "no viewer process of its own")
        wait_until(lambda: resident_peak(viewer) == 0, timeout=TIMEOUT, what="the viewer to end with the clock")
        store = desktop.store()
        self.assertEqual(sum(len(keys) for keys in store.values()), STORE_KEYS, store)
        self.assertEqual((store["Other"]["Format"], store["Start"]["Left"]), ("1", str(700 * TWIPS_PER_PIXEL)))
        return seen, took, clock_peak, peak, exit_time

    @staticmethod
    def drawn(desktop, window):
        """The pixels of a window's client area that are on the screen."""
        area = client_geometry(desktop, window.id)
        shot = desktop.screenshot("help")
        left, top = max(area.x, 0), max(area.y, 0)
        return shot.area(left, top, min(area.width, shot.width - left), min(area.height, shot.height - top))


if __name__ == "__main__":
    unittest.main()
