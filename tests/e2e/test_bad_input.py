"""Whatever the store, the file system or a hand edit hands the clock: no
crash, no hang, nothing run."""

import os
import unittest

from harness import FAKETIME_LIBRARY, SCREEN_SIZE, Desktop, wait_until
from menu_desktop import client_geometry
from open_log import OPEN_LOG_LIBRARY, read_open_log

# Faked seconds per real second: one alarm a minute, one every six seconds.
SPEED = 10


class BadInput(unittest.TestCase):

    def test_hostile_sound_paths_and_store_values(self):
        with Desktop() as desktop:
            marker = desktop.folder / "ran-something"
            fifo = desktop.start_folder / "fifo.wav"
            os.mkfifo(fifo)
            garbage = desktop.start_folder / "garbage.wav"
            garbage.write_bytes(os.urandom(64 * 1024))
            injection = f"{desktop.start_folder}/x\\n\\\"'$(touch {marker})`touch {marker}`;touch {marker}.wav"
            # The longest path the store gives the windows, no file name could be as long.
            waves = ["/" + "a" * 4095, injection, str(fifo), "/dev/zero", str(garbage)]

            store = desktop.store_file()
            store.parent.mkdir(parents=True)
            lines = [b"[Alarm]"]
            for index, wave in enumerate(waves):
                lines += [b"Set%d=1" % index, b"Time%d=10:0%d:00" % (index, index),
                          b'Wave%d="%s"' % (index, wave.encode()),
                          # Control characters, an escape sequence and a lone surrogate's bytes.
                          b"Message%d=\x01\x07\x1b[31m alarm %d \x7f\xed\xa0\x80" % (index, index)]
            lines += [b"[Font]", b"Name=\x1b]0;title\x07", b"[Other]", b"Format=5"]
            store.write_bytes(b"\n".join(lines) + b"\n")

            log = desktop.folder / "opened-waves.log"
            clock = desktop.start_chronel(extra_env={
                "LD_PRELOAD": f"{OPEN_LOG_LIBRARY} {FAKETIME_LIBRARY}",
                "FAKETIME": f"@2026-12-20 09:59:55 x{SPEED}",
                "DONT_FAKE_MONOTONIC": "0",
                "CHRONEL_OPEN_LOG": str(log),
            })
            desktop.wait_for_clock(clock)

            # The last alarm's file is opened only if the FIFO, /dev/zero and
            # the rest let the clock tick on.
            wait_until(lambda: any(path == str(garbage) for _, path in read_open_log(log)),
                       timeout=120, what="the alarm after the FIFO and /dev/zero")
            self.assertIsNone(clock.poll(), "chronel ended")
            self.assertFalse(list(desktop.folder.glob("ran-something*")), "a sound path was run")

            desktop.signal(clock)
            self.assertEqual(desktop.wait_for_exit(clock), 0)
            saved = desktop.store()
            self.assertEqual(sum(len(keys) for keys in saved.values()), 40)

    def test_hand_edited_extremes_leave_the_clock_usable(self):
        with Desktop() as desktop:
            # A font far too large, a shadow that would leave no window, and
            # a message far wider than any window can be (the longest the
            # store gives the windows).
            desktop.seed_store("[Font]\nSize=32767\n[Start]\nShadowX=-2000\n"
                               "[Alarm]\nMessage0=" + "m" * 32_767 + "\n")
            clock = desktop.start_chronel(faketime="@2026-12-20 11:54:58")
            window = desktop.wait_for_clock(clock)
            _, _, width, height = window.geometry()
            self.assertGreater(width, 0)
            self.assertLessEqual(width, 32767)

            def stored_extremes():
                saved = desktop.store()
                return saved.get("Font", {}).get("Size"), saved.get("Start", {}).get("ShadowX")

            # The mended values reach the store once the window is up.
            wait_until(lambda: stored_extremes() == ("1000", "0"), timeout=10,
                       what="the mended font size and shadow stored")

            message = wait_until(lambda: desktop.message_windows(clock), timeout=20,
                                 what="the message window")[0]
            # The whole window, and with it its OK, stands on the screen.
            client = client_geometry(desktop, message.id)
            self.assertTrue(0 <= client.x and client.x + client.width <= SCREEN_SIZE[0], client)
            self.assertTrue(0 <= client.y and client.y + client.height <= SCREEN_SIZE[1], client)
            with open(f"/proc/{clock.pid}/status") as status:
                peak_kb = next(int(line.split()[1]) for line in status if line.startswith("VmHWM:"))
            self.assertLess(peak_kb, 400 * 1024)
            self.assertIsNone(clock.poll())


if __name__ == "__main__":
    unittest.main()
