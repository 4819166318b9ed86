#!/usr/bin/env python3
"""What the clock keeps of a dialog once it is closed.

Starts the clock on a private desktop (tests/e2e/harness.py: Xvfb, openbox,
mocked buses), then opens each dialog from the popup menu and closes it with
Esc (the About window with
Enter, its OK), `--cycles` times in a row, one dialog after the other: the settings,
the clock set, the alarms and the About window. Prints, for each dialog, the
clock's private memory (Private_Clean + Private_Dirty of
/proc/PID/smaps_rollup) and the dirty part alone after its first cycle and
after its last, and the dirty growth per cycle between them. The clean part
is pages of the libraries and fonts the program maps, which the kernel takes
back when the machine needs memory and which come back at their next use:
it moves with the machine's load, the dirty part with what the program
keeps. Target: at most 0.5 MB above the first cycle
after 100 cycles of each dialog.

    bench/dialog_memory.py [--build build] [--cycles 100]
"""

import argparse
import os
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "e2e"))

DIALOGS = [  # menu item (Down presses), title, the key that closes it unchanged
    (1, "機能設定", "Escape"),
    (2, "時計合わせ", "Escape"),
    (3, "アラーム設定", "Escape"),
    (4, "バージョン情報", "Return"),
]
NAMES = {"機能設定": "settings", "時計合わせ": "clock set", "アラーム設定": "alarms", "バージョン情報": "About"}


def private_kib(pid):
    """(private, private dirty) memory of a process, KiB."""
    fields = {}
    for line in Path(f"/proc/{pid}/smaps_rollup").read_text().splitlines():
        name, _, value = line.partition(":")
        if name in ("Private_Clean", "Private_Dirty"):
            fields[name] = int(value.split()[0])
    return fields["Private_Clean"] + fields["Private_Dirty"], fields["Private_Dirty"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build"))
    parser.add_argument("--cycles", type=int, default=100)
    args = parser.parse_args()
    os.environ["CHRONEL_BUILD_DIR"] = str(Path(args.build).resolve())
    os.environ.setdefault("CHRONEL_BINARY", str(Path(args.build).resolve() / "chronel"))
    from harness import Desktop, wait_until
    from menu_desktop import TIMEOUT, choose, open_menu, start_clock, windows_named

    with Desktop() as desktop:
        clock = start_clock(desktop)
        pid = clock.process.pid
        print(f"{'dialog':<10}{'private KiB: first':>20}{'last':>8}{'grown':>8}"
              f"{'dirty KiB: first':>18}{'last':>8}{'grown':>8}{'dirty KiB/cycle':>17}", flush=True)
        for item, title, close in DIALOGS:
            first = None
            for cycle in range(args.cycles):
                open_menu(desktop, clock, clock.text)
                choose(desktop, item)
                wait_until(lambda: windows_named(desktop, clock, title), timeout=TIMEOUT, what=title)
                desktop.x(["xdotool", "key", close])
                wait_until(lambda: not windows_named(desktop, clock, title), timeout=TIMEOUT,
                           what=f"{close} to close {title}")
                if cycle == 0:
                    first = private_kib(pid)
            last = private_kib(pid)
            per_cycle = (last[1] - first[1]) / max(1, args.cycles - 1)
            print(f"{NAMES[title]:<10}{first[0]:>20}{last[0]:>8}{last[0] - first[0]:>8}"
                  f"{first[1]:>18}{last[1]:>8}{last[1] - first[1]:>8}{per_cycle:>17.1f}", flush=True)


if __name__ == "__main__":
    main()
