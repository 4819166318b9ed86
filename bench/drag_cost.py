#!/usr/bin/env python3
"""What a drag of the clock costs, beside a drag of xclock by its title bar.

Each program on an Xvfb of its own with openbox (no buses, no sound server):
xclock -digital -update 1, dragged by the title bar openbox gives it, and
chronel in format 4, dragged by its text. One xdotool process presses the
left button and moves the pointer `--rate` times a second for `--seconds`
seconds, back and forth, and releases it. With --floors, also
bench/self_moving_window, dragged the same way: a plain xcb program that
moves its own window at each motion, and the same window moved by openbox
itself (_NET_WM_MOVERESIZE). Prints, per run, the CPU time
(all threads, /proc/PID/task/*/schedstat) that the program, its X server and
openbox spent during the drag, their sum, and the clock's sum over xclock's;
the program's wakes (voluntary context switches of all its threads) during
the drag; the load average at the start of each run. Target: at most
1.0 x xclock's.

    bench/drag_cost.py [--build build] [--runs 3] [--seconds 10] [--rate 50] [--floors]
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "e2e"))

from proc_counts import voluntary_switches  # noqa: E402
from idle_cost import cpu_ns  # noqa: E402
from processes import end_processes  # noqa: E402

# Where each program's window stands, and the point the drag starts from: on
# xclock's title bar (openbox puts the frame's corner at the place asked), on
# the clock's text, on the floor's window.
PLACE = (100, 100)
GRAB = {"xclock": (160, 108), "chronel": (110, 108), "floor": (110, 108), "wm move": (110, 108)}
# The floors beside them (bench/self_moving_window): the least a drag that a
# program makes itself costs, and openbox's own move of an undecorated window.
FLOORS = ("floor", "wm move")


def cpu_ms(pid):
    return cpu_ns(pid) / 1e6


def drag_command(start, seconds, rate):
    """One xdotool run: press at `start`, move back and forth, release."""
    command = ["xdotool", "mousemove", *map(str, start), "sleep", "0.3", "mousedown", "1", "sleep", "0.2"]
    for step in range(1, int(seconds * rate) + 1):
        along = step % 100 if (step // 100) % 2 == 0 else 100 - step % 100
        command += ["mousemove", str(start[0] + 3 * along), str(start[1] + along), "sleep", f"{1 / rate:.4f}"]
    return command + ["mouseup", "1"]


def measure(program, build, seconds, rate):
    """{"program", "X server", "window manager"}: CPU ms during one drag, and
    "wakes": the program's voluntary context switches meanwhile."""
    folder = Path(tempfile.mkdtemp(prefix="chronel-drag-"))
    processes = []
    try:
        read_end, write_end = os.pipe()
        x_server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                                     "-dpi", "96", "-nolisten", "tcp"], pass_fds=(write_end,),
                                    stderr=subprocess.DEVNULL)
        processes.append(x_server)
        os.close(write_end)
        with os.fdopen(read_end) as reader:
            display = ":" + reader.readline().strip()
        dead_bus = f"unix:path={folder}/no-bus"
        env = {"PATH": os.environ["PATH"], "DISPLAY": display, "HOME": str(folder), "LANG": "C.UTF-8",
               "DBUS_SESSION_BUS_ADDRESS": dead_bus, "DBUS_SYSTEM_BUS_ADDRESS": dead_bus,
               "PULSE_SERVER": f"unix:{folder}/no-pulse",
               "XDG_CONFIG_HOME": str(folder / "config"), "XDG_RUNTIME_DIR": str(folder / "runtime")}
        (folder / "runtime").mkdir(mode=0o700)
        (folder / "config" / "Chronel32").mkdir(parents=True)
        twips = [15 * coordinate for coordinate in PLACE]
        (folder / "config" / "Chronel32" / "Chronel32.conf").write_text(
            f"[Other]\nFormat=4\n[Start]\nLeft={twips[0]}\nTop={twips[1]}\n")
        window_manager = subprocess.Popen(["openbox", "--sm-disable"], env=env, stderr=subprocess.DEVNULL)
        processes.append(window_manager)
        time.sleep(1)
        if program == "xclock":
            command = ["xclock", "-digital", "-update", "1", "-geometry", f"+{PLACE[0]}+{PLACE[1]}"]
        elif program in FLOORS:
            command = [str(build / "bench" / "self_moving_window"), *map(str, PLACE)]
            command += ["--window-manager-moves"] if program == "wm move" else []
        else:
            command = [str(build / "chronel")]
        client = subprocess.Popen(command, env=env, cwd=folder, stderr=subprocess.DEVNULL)
        processes.insert(0, client)
        time.sleep(3)  # past start-up
        measured = {"program": client.pid, "X server": x_server.pid, "window manager": window_manager.pid}
        before = {name: cpu_ms(pid) for name, pid in measured.items()}
        woken = voluntary_switches(client.pid)
        subprocess.run(drag_command(GRAB[program], seconds, rate), env=env, check=True, timeout=seconds * 3 + 30)
        spent = {name: cpu_ms(pid) - before[name] for name, pid in measured.items()}
        return spent | {"wakes": voluntary_switches(client.pid) - woken}
    finally:
        # The clients end before the X server they draw on.
        end_processes(processes)
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--rate", type=float, default=50, help="pointer moves a second")
    parser.add_argument("--floors", action="store_true",
                        help="also drag bench/self_moving_window, moving itself and moved by openbox")
    args = parser.parse_args()
    build = Path(args.build).resolve()
    print(f"{'run':>3} {'load':>5} {'program':8} {'program ms':>11} {'X ms':>6} {'wm ms':>6} {'total ms':>9}"
          f" {'wakes':>6}")
    for run in range(1, args.runs + 1):
        totals = {}
        for program in ("xclock", "chronel", *(FLOORS if args.floors else ())):
            load = os.getloadavg()[0]
            spent = measure(program, build, args.seconds, args.rate)
            totals[program] = spent["program"] + spent["X server"] + spent["window manager"]
            print(f"{run:>3} {load:5.1f} {program:8} {spent['program']:11.0f} {spent['X server']:6.0f}"
                  f" {spent['window manager']:6.0f} {totals[program]:9.0f} {spent['wakes']:6}", flush=True)
        print(f"    chronel / xclock {totals['chronel'] / totals['xclock']:5.2f}   (target <= 1.0)")
        for floor in FLOORS if args.floors else ():
            print(f"    {floor} / xclock {totals[floor] / totals['xclock']:5.2f}")


if __name__ == "__main__":
    main()
