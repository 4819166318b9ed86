"""The clock killed at random moments while it saves the settings after a
menu cycle: the store stays readable with every key, the one it had before
the save or the one the save wrote, and the next start runs (no lock is left
behind).

Each menu cycle changes a setting (秒を表示 flips the format between 4 and
5), so that OK really writes: an unchanged store is not written at all. The
store also holds a large section the clock does not know, which every save
keeps, so that a write takes long enough to be caught: the kill comes once
the save's temporary file is there, after a random further moment."""

import random
import time
import unittest

from harness import TWIPS_PER_PIXEL, Desktop, wait_until
from menu_desktop import SECONDS_BOX, TIMEOUT, choose, client_geometry, open_menu, start_clock, windows_named

SETTINGS_ITEM = 1            # 機能設定, the first item of the menu
SETTINGS_TITLE = "機能設定"
KILLS = 4
# The kill comes this long at most after the save's temporary file appeared.
LONGEST_DELAY = 0.02         # seconds
# The keys the clock itself writes.
KNOWN_KEYS = 40
# A section of a later version, kept by every save.
KEPT_KEYS = 20000
KEPT_SECTION = "Later"


def saving(desktop):
    """Whether a save's temporary file stands beside the store."""
    return any(path.name.startswith(desktop.store_file().name + ".saving")
               for path in desktop.store_file().parent.iterdir())


class KillAndRestart(unittest.TestCase):
    def test_kill_during_the_save_after_a_menu_cycle(self):
        seed = random.randrange(1 << 30)
        delays = random.Random(seed)
        with Desktop() as desktop:
            desktop.seed_store(f"[{KEPT_SECTION}]\n"
                               + "".join(f"Key{i}=a value the clock keeps {i}\n" for i in range(KEPT_KEYS)))
            for attempt in range(KILLS):
                with self.subTest(attempt=attempt, seed=seed):
                    clock = start_clock(desktop)
                    # The save that ends the start-up is over.
                    wait_until(lambda: not saving(desktop) and len(desktop.store().get("Other", {})) > 0,
                               timeout=TIMEOUT, what="the start-up's save")
                    before = desktop.store()["Other"]["Format"]
                    open_menu(desktop, clock, clock.text)
                    choose(desktop, SETTINGS_ITEM)
                    dialog = wait_until(lambda: windows_named(desktop, clock, SETTINGS_TITLE), timeout=TIMEOUT,
                                        what="the settings dialog")[0]
                    client = client_geometry(desktop, dialog.id)
                    desktop.click(client.x + SECONDS_BOX[0] // TWIPS_PER_PIXEL,
                                  client.y + SECONDS_BOX[1] // TWIPS_PER_PIXEL)
                    # OK is the default button: the menu cycle ends with a save.
                    desktop.x(["xdotool", "windowactivate", "--sync", dialog.id, "key", "Return"])
                    wait_until(lambda: saving(desktop), timeout=TIMEOUT, step=0.001, what="the save to begin")
                    time.sleep(delays.uniform(0, LONGEST_DELAY))
                    clock.process.kill()
                    clock.process.wait(timeout=TIMEOUT)

                    store = desktop.store()
                    known = sum(len(keys) for section, keys in store.items() if section != KEPT_SECTION)
                    self.assertEqual(known, KNOWN_KEYS, store.keys())
                    self.assertEqual(len(store.get(KEPT_SECTION, {})), KEPT_KEYS)
                    self.assertIn(store["Other"]["Format"], {before, str(int(before) ^ 1)})


if __name__ == "__main__":
    unittest.main()
