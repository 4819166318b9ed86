#!/usr/bin/env python3
"""The work each program does for its first window, counted in instructions.

Each program starts on an Xvfb with openbox of its own (and xcompmgr for the
composited desktop), under callgrind, with bench/libfirst_map_exit.so
preloaded: it ends the program as it asks for its first window to be mapped.
The count is the program's own work up to there (all its threads, in user
space): loading and relocating its libraries, setting up the toolkit and
fontconfig, and its own start. Unlike a time, it does not move with the
machine's load, and one run of each program suffices. Printed for xclock
-digital -update 1, bench/bare_qt_label (the toolkit's floor) and the clock
on a first start (a store with only the format and the place) and on a later
start (the store a run before wrote whole): the instructions, the ratios to
the bare label and to xclock, and three parts of them: fontconfig reading its
configuration and fonts (FcInit), the loader's relocations (also of the
plugins Qt loads), and the rest.

    bench/first_window_work.py [--build build] [--desktop plain|composited|both]
"""

import argparse
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from face_cost import Desktop  # noqa: E402
from idle_cost import ROOT  # noqa: E402
from processes import end_processes  # noqa: E402

# The parts shown, each by the function whose inclusive count it is.
PARTS = {"fontconfig": "FcInit", "relocations": "_dl_relocate_object"}


def inclusive(annotated, function):
    """The largest inclusive count callgrind_annotate gives `function`."""
    counts = [int(match.group(1).replace(",", ""))
              for match in re.finditer(rf"^\s*([\d,]+) \([^)]*\)\s+\S*:{re.escape(function)} \[", annotated,
                                       re.MULTILINE)]
    return max(counts, default=0)


def counted(command, env, cwd, shim, out, left_behind=()):
    """The instructions of `command` up to its first map, and its parts: the
    smaller count of two runs. A font folder changed meanwhile (a font
    installed) has the next fontconfig program read it anew, a count thirty
    times as large that says nothing about the program. What an ended run
    leaves behind (`left_behind`: the clock's instance lock) is taken away
    before each run, so that both meet the same start."""
    return min((counted_once(command, env, cwd, shim, out, left_behind) for _ in range(2)),
               key=lambda count: count[0])


def counted_once(command, env, cwd, shim, out, left_behind):
    for path in left_behind:
        path.unlink(missing_ok=True)
    subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", *command],
                   env={**env, "LD_PRELOAD": str(shim)}, cwd=cwd, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300, check=False)
    annotated = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", str(out)],
                               capture_output=True, text=True, check=True).stdout
    total = int(re.search(r"^\s*([\d,]+) \([^)]*\)\s+PROGRAM TOTALS", annotated, re.MULTILINE)
                .group(1).replace(",", ""))
    return total, {part: inclusive(annotated, function) for part, function in PARTS.items()}


def written_whole(store):
    """Whether the clock has written back every key after its start."""
    return store.exists() and "[Font]" in store.read_text(errors="replace")


def measure(build, compositor):
    folder = Path(tempfile.mkdtemp(prefix="chronel-work-"))
    desktop = Desktop(folder, "1024x768", compositor)
    try:
        time.sleep(1)
        home = folder / "chronel"
        (home / "config" / "Chronel32").mkdir(parents=True)
        (home / "runtime").mkdir(mode=0o700)
        store = home / "config" / "Chronel32" / "Chronel32.conf"
        first_store = "[Other]\nFormat=5\n[Start]\nTop=80\nLeft=80\n"
        clock_env = {"XDG_CONFIG_HOME": str(home / "config"), "XDG_RUNTIME_DIR": str(home / "runtime")}
        clock = [str(build / "chronel")]
        shim = build / "bench" / "libfirst_map_exit.so"

        results = {}
        for name, command in (("xclock -digital -update 1", ["xclock", "-digital", "-update", "1"]),
                              ("bare Qt label", [str(build / "bench" / "bare_qt_label")])):
            results[name] = counted(command, desktop.env, folder, shim, folder / "callgrind.out")
        store.write_text(first_store)
        lock = [home / "runtime" / "chronel.lock"]
        results["chronel first start"] = counted(clock, {**desktop.env, **clock_env}, home, shim,
                                                 folder / "callgrind.out", lock)
        # A clock that ran and wrote its store whole, for the later start.
        store.write_text(first_store)
        desktop.start(clock, env=clock_env, cwd=home)
        deadline = time.monotonic() + 30
        while not written_whole(store) and time.monotonic() < deadline:
            time.sleep(0.05)
        end_processes([desktop.program])
        if not written_whole(store):
            raise RuntimeError("the clock did not write its store back")
        results["chronel later start"] = counted(clock, {**desktop.env, **clock_env}, home, shim,
                                                 folder / "callgrind.out", lock)

        desktop_name = "under xcompmgr" if compositor else "no compositor"
        print(f"instructions up to the first map request, millions ({desktop_name})")
        print(f"{'program':28} {'total':>7} {'x bare':>7} {'x xclock':>8} {'fontconfig':>10}"
              f" {'relocations':>11} {'rest':>7}")
        bare = results["bare Qt label"][0]
        xclock = results["xclock -digital -update 1"][0]
        for name, (total, parts) in results.items():
            rest = total - sum(parts.values())
            print(f"{name:28} {total / 1e6:7.1f} {total / bare:7.2f} {total / xclock:8.2f}"
                  f" {parts['fontconfig'] / 1e6:10.1f} {parts['relocations'] / 1e6:11.1f} {rest / 1e6:7.1f}")
        print()
    finally:
        end_processes(reversed(desktop.helpers))
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build"))
    parser.add_argument("--desktop", choices=("plain", "composited", "both"), default="both")
    args = parser.parse_args()
    for compositor in (False, True):
        if args.desktop in ("both", "composited" if compositor else "plain"):
            measure(Path(args.build).resolve(), compositor)


if __name__ == "__main__":
    sys.exit(main())
