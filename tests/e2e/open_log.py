"""Which .wav files the program opened, at which time of its own clock.

    log = desktop.folder / "opened-waves.log"
    clock = desktop.start_chronel(extra_env={
        "LD_PRELOAD": f"{OPEN_LOG_LIBRARY} {FAKETIME_LIBRARY}",
        "CHRONEL_OPEN_LOG": str(log), ...})
    ...
    for opened_at, path in read_open_log(log): ...

tests/preload/wav_open_log.so appends a line to $CHRONEL_OPEN_LOG for every
opening of a .wav file, stamped with the wall-clock time the program sees
(faked when libfaketime is preloaded as well), so a test knows which sound
started when without asking the program anything.
"""

import datetime
import re

from harness import BUILD, FAKETIME_LIBRARY

OPEN_LOG_LIBRARY = BUILD / "tests" / "wav_open_log.so"


def logged_moving_clock(log, clock_file):
    """The environment of a clock that logs its .wav openings to `log` and
    reads its wall clock from `clock_file`, libfaketime's timestamp file, on
    every reading: writing "@2026-12-20 12:29:40" there where it held
    "@2026-12-20 11:29:40" moves the clock on by an hour."""
    return {
        "LD_PRELOAD": f"{OPEN_LOG_LIBRARY} {FAKETIME_LIBRARY}",
        "FAKETIME_TIMESTAMP_FILE": str(clock_file),
        "FAKETIME_NO_CACHE": "1",
        "DONT_FAKE_MONOTONIC": "1",
        "CHRONEL_OPEN_LOG": str(log),
    }


def read_open_log(path):
    """[(datetime, path)] of every .wav the program opened, in order."""
    entries = []
    if not path.exists():
        return entries
    for line in path.read_text(errors="replace").splitlines():
        match = re.match(r"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}) (.*)$", line)
        if match:
            entries.append((datetime.datetime.strptime(match[1], "%Y-%m-%d %H:%M:%S.%f"), match[2]))
    return entries
