#!/usr/bin/env python3
"""What a second costs at each size of the face, beside xclock at that size.

Each program runs on an X server of its own (Xvfb with openbox, and xcompmgr
with --compositor), all of them at once and for the same span, so that the
X server's work for it, and the compositor's, is its own and is counted with
it: chronel with format 5 (seconds shown) and `xclock -digital -update 1
-face 'Liberation Sans:size=N'`, at each size given. Prints, for each: CPU
seconds per hour of the program (all threads) and of its X server (with the
compositor), counted after the first --settle seconds; its wakes a minute
(voluntary context switches of all its threads); the bytes a second it
writes (to the X socket: it writes nothing else while it ticks); private
memory (Private_Clean + Private_Dirty) at the end; and what one full picture
of its window takes, 4 bytes a pixel.

    bench/face_cost.py [--build build] [--sizes 14 99 500] [--screen 3840x1080]
                       [--seconds 60] [--settle 65] [--compositor]
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from idle_cost import ROOT, cpu_ns, private_kib  # noqa: E402
from proc_counts import counted, voluntary_switches  # noqa: E402
from processes import end_processes  # noqa: E402


def written_bytes(pid):
    return counted(f"/proc/{pid}/io", "wchar")


def window_pixels(env, pid):
    """Width times height of the largest window the process shows."""
    try:
        ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, timeout=10).stdout.split()
    except subprocess.TimeoutExpired:
        return 0
    largest = 0
    for window in ids:
        shape = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=env,
                               stdout=subprocess.PIPE, text=True).stdout
        values = dict(line.split("=", 1) for line in shape.split())
        largest = max(largest, int(values.get("WIDTH", 0)) * int(values.get("HEIGHT", 0)))
    return largest


class Desktop:
    """An Xvfb with openbox (and xcompmgr) of its own, and one program on it."""

    def __init__(self, folder, screen, compositor):
        self.helpers = []
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{screen}x24",
                                        "-dpi", "96", "-nolisten", "tcp"], pass_fds=(write_end,),
                                       stderr=subprocess.DEVNULL)
        self.helpers.append(self.server)
        os.close(write_end)
        with os.fdopen(read_end) as reader:
            display = ":" + reader.readline().strip()
        dead_bus = f"unix:path={folder}/no-bus"
        (folder / "client.conf").write_text("autospawn = no\n")
        self.env = {"PATH": os.environ["PATH"], "DISPLAY": display, "HOME": str(folder), "LANG": "C.UTF-8",
                    "PULSE_SERVER": f"unix:{folder}/no-pulse", "PULSE_CLIENTCONFIG": str(folder / "client.conf"),
                    "DBUS_SESSION_BUS_ADDRESS": dead_bus, "DBUS_SYSTEM_BUS_ADDRESS": dead_bus}
        self.helpers.append(subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stderr=subprocess.DEVNULL))
        self.composer = None
        if compositor:
            time.sleep(1)
            self.composer = subprocess.Popen(["xcompmgr"], env=self.env, stderr=subprocess.DEVNULL)
            self.helpers.append(self.composer)
        self.program = None

    def start(self, command, env=None, cwd=None):
        self.program = subprocess.Popen(command, env={**self.env, **(env or {})}, cwd=cwd,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)

    def server_ns(self):
        return cpu_ns(self.server.pid) + (cpu_ns(self.composer.pid) if self.composer else 0)

    def reading(self):
        pid = self.program.pid
        return cpu_ns(pid), self.server_ns(), voluntary_switches(pid), written_bytes(pid)

    def end(self):
        end_processes([self.program])
        end_processes(reversed(self.helpers))


def measure(build, sizes, screen, seconds, settle, compositor):
    folder = Path(tempfile.mkdtemp(prefix="chronel-face-"))
    desktops = {}
    try:
        for size in sizes:
            for name in (f"chronel format 5, {size} pt", f"xclock, {size} pt"):
                home = folder / f"{len(desktops)}"
                home.mkdir()
                desktops[name] = Desktop(home, screen, compositor)
        time.sleep(1)
        for size in sizes:
            home = folder / f"chronel{size}"
            (home / "config" / "Chronel32").mkdir(parents=True)
            (home / "runtime").mkdir(mode=0o700)
            (home / "config" / "Chronel32" / "Chronel32.conf").write_text(
                f"[Font]\nSize={size}\n[Other]\nFormat=5\n[Start]\nTop=0\nLeft=0\n")
            shutil.copy(ROOT / "resources" / "chronel.wav", home / "chronel.wav")
            desktops[f"chronel format 5, {size} pt"].start(
                [str(build / "chronel")], cwd=home,
                env={"XDG_CONFIG_HOME": str(home / "config"), "XDG_RUNTIME_DIR": str(home / "runtime")})
            desktops[f"xclock, {size} pt"].start(["xclock", "-digital", "-update", "1",
                                                  "-face", f"Liberation Sans:size={size}"])
        time.sleep(settle)
        load = Path("/proc/loadavg").read_text().split()[0]
        begin = {name: desktop.reading() for name, desktop in desktops.items()}
        started = time.monotonic()
        time.sleep(seconds)
        span = time.monotonic() - started
        end = {name: desktop.reading() for name, desktop in desktops.items()}
        load += "-" + Path("/proc/loadavg").read_text().split()[0]

        where = "under xcompmgr" if compositor else "no compositor"
        print(f"{span:.0f} s after the first {settle:.0f} s, each on its own {screen} Xvfb, {where}, load {load}")
        print(f"{'program':24} {'CPU s/h':>8} {'X s/h':>7} {'both':>7} {'wakes/min':>9} {'bytes/s':>9}"
              f" {'private MB':>10} {'picture MB':>10}")
        both = {}
        for name, desktop in desktops.items():
            client, server, wakes, written = (e - b for e, b in zip(end[name], begin[name]))
            per_hour = 3600 / span / 1e9
            both[name] = (client + server) * per_hour
            picture = window_pixels(desktop.env, desktop.program.pid) * 4 / 2**20
            print(f"{name:24} {client * per_hour:8.2f} {server * per_hour:7.2f} {both[name]:7.2f}"
                  f" {wakes * 60 / span:9.1f} {written / span:9.0f} {private_kib(desktop.program.pid) / 1024:10.1f}"
                  f" {picture:10.2f}")
        print()
        smallest = min(sizes)
        for size in sizes:
            clock = both[f"chronel format 5, {size} pt"]
            print(f"{size:4} pt: / {smallest} pt {clock / both[f'chronel format 5, {smallest} pt']:5.2f}"
                  f" (target <= 2)   / xclock {clock / both[f'xclock, {size} pt']:5.2f} (target <= 1)")
        print()
    finally:
        for desktop in desktops.values():
            desktop.end()
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build"))
    parser.add_argument("--sizes", type=int, nargs="+", default=[14, 99, 500])
    parser.add_argument("--screen", default="3840x1080")
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--settle", type=float, default=65)
    parser.add_argument("--compositor", action="store_true")
    args = parser.parse_args()
    measure(Path(args.build).resolve(), args.sizes, args.screen, args.seconds, args.settle, args.compositor)


if __name__ == "__main__":
    sys.exit(main())
