#!/usr/bin/env python3
"""What the clock costs while it only ticks, beside its peers.

Runs side by side on one Xvfb with openbox, for the same span: xclock
-digital -update 1, bench/bare_qt_label (a Qt program showing one label:
the toolkit's own floor for the first window), conky showing seconds, the reference waker at 100 ms and
at 1000 ms (the floor any ticking program pays here), and chronel with
format 4 (no seconds: it wakes once a minute, and for the hourly signal) and
format 5 (a tick and a redraw every second). Prints, for each: CPU time per hour summed over all
its threads (from /proc/PID/task/*/schedstat, counted after the first 65 s,
and for those 65 s on their own: a clock with seconds lays out and keeps each
second it shows for the first time in its first minute),
resident memory and private memory (Private_Clean + Private_Dirty of
/proc/PID/smaps_rollup) at the end, the time from exec to its first shown
window, and the ratios the targets are stated in. It does so twice, on a desktop
without a compositing manager (the clock stands on a copy of the desktop)
and under xcompmgr (the clock is a translucent window), unless --desktop
names one.

    bench/idle_cost.py [--build build] [--seconds 60] [--settle 65] [--desktop plain|composited|both]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "e2e"))

from processes import end_process, end_processes  # noqa: E402

CONKY_CONFIG = """conky.config = {
    out_to_x = true, own_window = true, own_window_type = 'normal',
    update_interval = 1, double_buffer = true, use_xft = true, font = 'Liberation Sans:size=14',
    background = false, alignment = 'top_right', own_window_title = 'conky-idle-bench',
}
conky.text = [[${time %H:%M:%S}]]
"""


def cpu_ns(pid):
    """CPU time of every thread of a process, nanoseconds."""
    total = 0
    for task in Path(f"/proc/{pid}/task").iterdir():
        try:
            total += int((task / "schedstat").read_text().split()[0])
        except (OSError, ValueError, IndexError):
            pass  # a thread that ended meanwhile
    return total


def rss_kib(pid):
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmRSS:"):
            return int(line.split()[1])
    return 0


def private_kib(pid):
    """Memory only this process holds: Private_Clean + Private_Dirty."""
    total = 0
    for line in Path(f"/proc/{pid}/smaps_rollup").read_text().splitlines():
        if line.startswith(("Private_Clean:", "Private_Dirty:")):
            total += int(line.split()[1])
    return total


def watch_first_window(watcher, env):
    """The first_window program, watching the desktop."""
    watching = subprocess.Popen([str(watcher)], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    if watching.stdout.readline().strip() != "ready":
        raise RuntimeError("first_window does not watch")
    return watching


class Run:
    """A program started; with `watcher` (the first_window program), the
    time from its start to its first window is taken, its window found by
    its process id or, for conky, which does not give it, by `title`."""

    def __init__(self, name, command, env, cwd=None, watcher=None, title=None):
        self.name = name
        self.first_window = None
        watching = watch_first_window(watcher, env) if watcher else None
        started = time.monotonic()
        self.process = subprocess.Popen(command, env=env, cwd=cwd, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if watching:
            watching.stdin.write(f"name {title}\n" if title else f"pid {self.process.pid}\n")
            watching.stdin.flush()
            try:
                shown, _ = watching.communicate(timeout=30)
                self.first_window = int(shown) / 1e9 - started
            except (subprocess.TimeoutExpired, ValueError):
                end_process(watching)


# Starts of each windowed program alone on the desktop, for its first window.
# Fifteen, so that the few starts the machine's other load slows or spares
# move a median little: the clock's own work is only a tenth above the bare
# label's (bench/first_window_work.py), and the target leaves it 0.15.
ALONE_STARTS = 15


def first_windows_alone(starters):
    """The median time to the first window of each program started alone on
    the desktop, the programs taking turns. A program started after the
    others meets a busier X server: the figures of the side-by-side start
    carry that."""
    times = {name: [] for name in starters}
    for _ in range(ALONE_STARTS):
        for name, start in starters.items():
            run = start()
            if run.first_window is None:
                print(f"{name}: no window seen within 30 s, start left out", file=sys.stderr)
            else:
                times[name].append(run.first_window)
            end_process(run.process)
    return {name: statistics.median(values) for name, values in times.items()}


def measure(build, seconds, settle, compositor):
    """One run of every program side by side on a desktop of its own, with
    xcompmgr when `compositor`; prints its table and ratios."""
    folder = Path(tempfile.mkdtemp(prefix="chronel-idle-"))
    runs = []
    helpers = []
    try:
        read_end, write_end = os.pipe()
        helpers.append(subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                                         "-dpi", "96", "-nolisten", "tcp"], pass_fds=(write_end,),
                                        stderr=subprocess.DEVNULL))
        os.close(write_end)
        with os.fdopen(read_end) as reader:
            display = ":" + reader.readline().strip()
        dead_bus = f"unix:path={folder}/no-bus"
        (folder / "client.conf").write_text("autospawn = no\n")
        base = {"PATH": os.environ["PATH"], "DISPLAY": display, "HOME": str(folder), "LANG": "C.UTF-8",
                # No sound server and no buses: the clock only ticks here.
                "PULSE_SERVER": f"unix:{folder}/no-pulse", "PULSE_CLIENTCONFIG": str(folder / "client.conf"),
                "DBUS_SESSION_BUS_ADDRESS": dead_bus, "DBUS_SYSTEM_BUS_ADDRESS": dead_bus}
        helpers.append(subprocess.Popen(["openbox", "--sm-disable"], env=base, stderr=subprocess.DEVNULL))
        time.sleep(1)
        if compositor:
            # The clock finds it at its start and is translucent from the first.
            helpers.append(subprocess.Popen(["xcompmgr"], env=base, stderr=subprocess.DEVNULL))
            time.sleep(1)

        (folder / "conky.conf").write_text(CONKY_CONFIG)
        xclock_command = ["xclock", "-digital", "-update", "1"]
        watcher = build / "bench" / "first_window"

        bare_qt_command = [str(build / "bench" / "bare_qt_label")]

        def start_chronel(code, first=True):
            """A start of the clock in `code`'s own folders: a first start,
            whose store holds only the format and the place, so that the
            clock writes every key; or a later one, on the store the start
            before wrote whole."""
            home = folder / f"chronel{code}"
            if first:
                shutil.rmtree(home, ignore_errors=True)
                (home / "config" / "Chronel32").mkdir(parents=True)
                (home / "runtime").mkdir(mode=0o700)
                (home / "config" / "Chronel32" / "Chronel32.conf").write_text(
                    f"[Other]\nFormat={code}\n[Start]\nTop={80 + 600 * (code - 4)}\nLeft=80\n")
                shutil.copy(ROOT / "resources" / "chronel.wav", home / "chronel.wav")
            env = {**base, "XDG_CONFIG_HOME": str(home / "config"), "XDG_RUNTIME_DIR": str(home / "runtime")}
            return Run(f"chronel format {code}", [str(build / "chronel")], env, cwd=home, watcher=watcher)

        alone = first_windows_alone({
            "xclock -digital -update 1": lambda: Run("xclock", xclock_command, base, watcher=watcher),
            "bare Qt label": lambda: Run("bare Qt label", bare_qt_command, base, watcher=watcher),
            "chronel format 4": lambda: start_chronel(4),
            "chronel format 4 later": lambda: start_chronel(4, first=False),
            "chronel format 5": lambda: start_chronel(5),
            "chronel format 5 later": lambda: start_chronel(5, first=False)})

        runs.append(Run("xclock -digital -update 1", xclock_command, base, watcher=watcher))
        runs.append(Run("bare Qt label", bare_qt_command, base, watcher=watcher))
        runs.append(Run("conky (seconds)", ["conky", "-c", str(folder / "conky.conf")], base,
                        watcher=watcher, title="conky-idle-bench"))
        runs.append(Run("waker 100 ms", [str(build / "bench" / "idle_waker"), "100"], base))
        runs.append(Run("waker 1000 ms", [str(build / "bench" / "idle_waker"), "1000"], base))
        for code in (4, 5):
            runs.append(start_chronel(code))

        def cpu_per_hour(since, span):
            return {run.name: (cpu_ns(run.process.pid) - since[run.name]) / 1e9 * 3600 / span for run in runs}

        # The first minute, in which a clock with seconds lays out and keeps
        # each second it shows for the first time, is counted on its own:
        # what a program costs all day is what it costs after it.
        time.sleep(2)  # past start-up work
        begin = {run.name: cpu_ns(run.process.pid) for run in runs}
        started = time.monotonic()
        time.sleep(max(0.0, settle - 2))
        first_minute = cpu_per_hour(begin, time.monotonic() - started)
        begin = {run.name: cpu_ns(run.process.pid) for run in runs}
        started = time.monotonic()
        time.sleep(seconds)
        span = time.monotonic() - started
        per_hour = cpu_per_hour(begin, span)
        rss = {run.name: rss_kib(run.process.pid) / 1024 for run in runs}
        private = {run.name: private_kib(run.process.pid) / 1024 for run in runs}

        desktop = "under xcompmgr: the clock translucent" if compositor else "no compositor: the clock on a copy"
        print(f"idle for {span:.0f} s on {display} after the first {settle:.0f} s, {desktop};"
              " CPU seconds per hour, all threads")
        print(f"{'program':28} {'CPU s/h':>9} {'first min':>9} {'RSS MB':>8} {'private MB':>11}"
              f" {'first window ms':>16} {'alone ms':>9}")
        for run in runs:
            window = f"{run.first_window * 1000:.0f}" if run.first_window is not None else "-"
            window_alone = f"{alone[run.name] * 1000:.0f}" if run.name in alone else "-"
            print(f"{run.name:28} {per_hour[run.name]:9.2f} {first_minute[run.name]:9.2f} {rss[run.name]:8.1f}"
                  f" {private[run.name]:11.1f} "
                  f"{window:>16} {window_alone:>9}")
        print(f"{'  later start, alone':28} {'':>9} {'':>9} {'':>8} {'':>11} {'':>16}"
              f" {alone['chronel format 4 later'] * 1000:>5.0f}/{alone['chronel format 5 later'] * 1000:.0f}"
              "   (format 4/5)")
        xclock, floor10, floor1 = per_hour["xclock -digital -update 1"], per_hour["waker 100 ms"], per_hour["waker 1000 ms"]
        four, five = per_hour["chronel format 4"], per_hour["chronel format 5"]
        xclock_window = next(run.first_window for run in runs if run.name.startswith("xclock"))
        slowest_window = max(run.first_window for run in runs if run.name.startswith("chronel"))
        print()
        print(f"format 4 / xclock        {four / xclock:6.2f}   (target <= 0.5)")
        print(f"format 5 / xclock        {five / xclock:6.2f}   (target <= 1.0)")
        print(f"format 4 / 1 Hz floor    {four / floor1:6.2f}")
        print(f"format 5 / 10 Hz floor   {five / floor10:6.2f}")
        bare_window = next(run.first_window for run in runs if run.name == "bare Qt label")
        print(f"first window / xclock's  {slowest_window / xclock_window:6.2f}   (target <= 1.5, the slower chronel)")
        print(f"first window / bare Qt's {slowest_window / bare_window:6.2f}   (target <= 1.15)")
        for start in ("", " later"):
            slowest_alone = max(alone[f"chronel format {code}{start}"] for code in (4, 5))
            print(f"  alone, {'first' if not start else 'later'} start:"
                  f" / xclock's {slowest_alone / alone['xclock -digital -update 1']:5.2f} (target <= 1.5),"
                  f" / bare Qt's {slowest_alone / alone['bare Qt label']:5.2f} (target <= 1.15)"
                  f"   (median of {ALONE_STARTS} starts each, the slower chronel)")
        print(f"largest RSS MB           {max(rss[n] for n in rss if n.startswith('chronel')):6.1f}   (target <= 24)")
        print(f"largest private MB       {max(private[n] for n in private if n.startswith('chronel')):6.1f}"
              f"   (target <= 6)")
        print()
    finally:
        # The clients end before the X server they draw on.
        end_processes(run.process for run in runs)
        end_processes(reversed(helpers))
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build"))
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--settle", type=float, default=65,
                        help="seconds after the start before the span measured; counted on their own")
    parser.add_argument("--desktop", choices=("plain", "composited", "both"), default="both")
    args = parser.parse_args()
    for compositor in (False, True):
        if args.desktop in ("both", "composited" if compositor else "plain"):
            measure(Path(args.build).resolve(), args.seconds, args.settle, compositor)


if __name__ == "__main__":
    sys.exit(main())
