"""The clock killed at random moments while it saves the settings after a
menu cycle: the store stays readable with every key, and the next start runs
(no lock is left behind)."""

import random
import time
import unittest

from harness import Desktop, wait_until
from menu_desktop import TIMEOUT, choose, open_menu, start_clock, windows_named

SETTINGS_ITEM = 1            # 機能設定, the first item of the menu
SETTINGS_TITLE = "機能設定"
KILLS = 4
# The save follows OK within a few milliseconds; kills are spread over it.
LONGEST_DELAY = 0.04         # seconds


class KillAndRestart(unittest.TestCase):
    def test_kill_during_the_save_after_a_menu_cycle(self):
        seed = random.randrange(1 << 30)
        delays = random.Random(seed)
        with Desktop() as desktop:
            for attempt in range(KILLS):
                with self.subTest(attempt=attempt, seed=seed):
                    clock = start_clock(desktop)
                    open_menu(desktop, clock, clock.text)
                    choose(desktop, SETTINGS_ITEM)
                    dialog = wait_until(lambda: windows_named(desktop, clock, SETTINGS_TITLE), timeout=TIMEOUT,
                                        what="the settings dialog")[0]
                    # OK is the default button: the menu cycle ends with a save.
                    desktop.x(["xdotool", "windowactivate", "--sync", dialog.id, "key", "Return"])
                    time.sleep(delays.uniform(0, LONGEST_DELAY))
                    clock.process.kill()
                    clock.process.wait(timeout=TIMEOUT)

                    store = desktop.store()
                    self.assertEqual(sum(len(keys) for keys in store.values()), 40, store)


if __name__ == "__main__":
    unittest.main()
