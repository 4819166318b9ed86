#!/usr/bin/env python3
"""How late a sound starts: the time from PlaySoundFile returning to the first
sample above silence at a private PulseAudio server's null sink, for a 16-bit
PCM file and an IMA ADPCM file. Each file is played --plays times in one
process; the first play also loads the sound module and connects to the
sound server (the player does both on first use) and is reported on its own.

    bench/sound_latency.py [--build build] [--plays 20]
"""

import argparse
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "e2e"))

from pulse import PulseServer  # noqa: E402

HOLD_MS = 400     # between plays: the 0.2 s tone has ended before the next
SEARCH_BACK = 0.02  # s: onsets are looked for from a little before the return

FILES = [
    ("16-bit PCM", ["-e", "signed-integer", "-b", "16"]),
    ("IMA ADPCM", ["-e", "ima-adpcm"]),
]


def latencies(pulse, tool, wav, plays, env):
    with pulse.record() as recording:
        run = subprocess.run([str(tool), "--hold", str(HOLD_MS)] + [str(wav)] * plays, env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True, timeout=120)
        recording.wait_for_samples(recording.sample_count() + recording.rate // 5, timeout=10)
        lines = [line.split() for line in run.stdout.decode().splitlines() if line.startswith("returned")]
        returns = [float(line[1]) for line in lines]
        calls = [float(line[3]) for line in lines]
        base = recording.sample_time(0)
        found = []
        for returned in returns:
            start = max(0, int((returned - SEARCH_BACK - base) * recording.rate))
            onset = recording.first_sound_index(start)
            found.append(None if onset is None else recording.sample_time(onset) - returned)
        return found, calls


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build"))
    parser.add_argument("--plays", type=int, default=20)
    args = parser.parse_args()
    tool = Path(args.build) / "tests" / "play_sound"

    with tempfile.TemporaryDirectory(prefix="chronel-bench-") as folder, PulseServer() as pulse:
        runtime = Path(folder) / "runtime"
        runtime.mkdir(mode=0o700)
        env = {**pulse.env, "PATH": "/usr/bin:/bin", "QT_QPA_PLATFORM": "offscreen",
               "XDG_RUNTIME_DIR": str(runtime)}
        print("start latency: PlaySoundFile returned -> first sound at the sink; call: time spent in PlaySoundFile")
        print(f"{'file':<12} {'first ms':>9} {'median ms':>10} {'max ms':>8} {'missed':>7} "
              f"{'first call ms':>14} {'median call ms':>15}")
        for name, options in FILES:
            wav = Path(folder) / (name.replace(" ", "_") + ".wav")
            subprocess.run(["sox", "-n", "-r", "44100", "-c", "2", *options, str(wav),
                            "synth", "0.2", "sine", "880", "vol", "0.5"], check=True)
            found, calls = latencies(pulse, tool, wav, args.plays, env)
            heard = [value * 1000 for value in found if value is not None]
            warm = [value * 1000 for value in found[1:] if value is not None]
            first = f"{found[0] * 1000:.1f}" if found[0] is not None else "-"
            print(f"{name:<12} {first:>9} {statistics.median(warm):>10.1f} {max(warm):>8.1f} "
                  f"{len(found) - len(heard):>7} {calls[0] * 1000:>14.1f} {statistics.median(calls[1:]) * 1000:>15.1f}")


if __name__ == "__main__":
    main()
