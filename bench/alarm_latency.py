#!/usr/bin/env python3
"""How late an alarm and the hourly signal are heard: from the wall-clock
second they belong to, as the program sees it, to their first sample above
silence at a private PulseAudio server's null sink, in format 4 and format 5.

The program runs on a private desktop (tests/e2e/harness.py) with its wall
clock moved by a whole number of seconds (libfaketime), so that its seconds
begin exactly where the real ones do; the null sink's monitor is recorded and
time-stamped on the monotonic clock. Both sounds are a 1000 Hz tone that is
loud from its first sample, so that what is measured is the program's path,
not the silence at the start of a file. Each run starts the program anew: the
first sound of a run also loads the sound module and connects to the sound
server.

    bench/alarm_latency.py [--build build] [--runs 3]
"""

import argparse
import datetime
import os
import statistics
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "e2e"))

SEARCH_BACK = 0.05  # s: a sound is looked for from a little before its second
TARGET_MS = 50

# (name of the run, clock at the start, first event, second event): each event
# is (what, its second). The signal plays at hh:59:57, the alarm at 13:00:00.
RUNS = [
    ("signal first", "12:59:52", [("signal", "12:59:57"), ("alarm", "13:00:00")]),
    ("alarm first", "12:59:55", [("alarm", "13:00:00")]),
]
DAY = "2026-12-20"


def write_store(desktop, format_code, tone, with_signal):
    lines = ["[Alarm]", "Set0=1", "Time0=13:00:00", "Message0=", f"Wave0={tone}",
             "[Other]", f"Format={format_code}", f"Signal={1 if with_signal else 0}", "SignalMessage=0"]
    desktop.store_file().parent.mkdir(parents=True, exist_ok=True)
    desktop.store_file().write_text("\n".join(lines) + "\n", encoding="utf-8")


def epoch(clock_time):
    return datetime.datetime.fromisoformat(f"{DAY} {clock_time}+00:00").timestamp()


def measure_run(format_code, start, events):
    """{event: latency in seconds, or None when it was not heard}."""
    from harness import Desktop, wait_until

    with Desktop() as desktop:
        tone = desktop.start_folder / "tone.wav"
        subprocess.run(["sox", "-n", "-q", "-r", "44100", "-c", "1", "-b", "16", str(tone),
                        "synth", "0.3", "sine", "1000", "vol", "0.5"], check=True, timeout=60)
        (desktop.start_folder / "chronel.wav").write_bytes(tone.read_bytes())
        write_store(desktop, format_code, tone, any(what == "signal" for what, _ in events))
        # Fake time = real time + offset, to the microsecond.
        offset = round(epoch(start) - time.time())
        with desktop.pulse.record() as recording:
            clock = desktop.start_chronel(faketime=f"{offset:+d}")
            desktop.wait_for_clock(clock)
            last = epoch(events[-1][1]) - offset
            wait_until(lambda: time.time() > last + 1.0, timeout=60, what="the last sound")
            recording.wait_for_samples(recording.sample_count() + recording.rate // 5, timeout=10)
            # The monotonic moment of each event's second.
            real_to_monotonic = time.monotonic() - time.time()
            found = {}
            base = recording.sample_time(0)
            for what, second in events:
                due = epoch(second) - offset + real_to_monotonic
                index = recording.first_sound_index(max(0, int((due - SEARCH_BACK - base) * recording.rate)))
                found[what] = None if index is None else recording.sample_time(index) - due
        return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build"))
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    build = Path(args.build).resolve()
    os.environ["CHRONEL_BUILD_DIR"] = str(build)
    os.environ["CHRONEL_BINARY"] = str(build / "chronel")

    print("wall-clock second of the event -> its first sample at the null sink, ms")
    print(f"{'format':>6} {'event':<7} {'sound':<6} {'median':>7} {'max':>7} {'missed':>7}   (target <= {TARGET_MS})")
    for format_code in (4, 5):
        results = {}
        for _ in range(args.runs):
            for name, start, events in RUNS:
                for index, (what, latency) in enumerate(measure_run(format_code, start, events).items()):
                    results.setdefault((what, "first" if index == 0 else "later"), []).append(latency)
        for (what, order), latencies in sorted(results.items()):
            heard = [value * 1000 for value in latencies if value is not None]
            median = f"{statistics.median(heard):.1f}" if heard else "-"
            worst = f"{max(heard):.1f}" if heard else "-"
            print(f"{format_code:>6} {what:<7} {order:<6} {median:>7} {worst:>7} {len(latencies) - len(heard):>7}")


if __name__ == "__main__":
    main()
