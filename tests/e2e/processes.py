"""Ending the helper processes a test or benchmark started, none left behind.

    end_processes([xcompmgr, openbox, xvfb])   # all asked at once, then reaped
    end_process(parec, signal.SIGINT)          # parec flushes on SIGINT

Each process still running is sent the stop signal; together they get a few
seconds to end on their own, and whichever is still there then is killed.
Every process is reaped before the call returns.
"""

import signal
import subprocess
import time

# Seconds the processes get, together, to end on their own.
GRACE = 5


def end_processes(processes, stop_signal=signal.SIGTERM, grace=GRACE):
    processes = list(processes)
    for process in processes:
        if process.poll() is None:
            process.send_signal(stop_signal)
    deadline = time.monotonic() + grace
    for process in processes:
        try:
            process.wait(timeout=max(0.1, deadline - time.monotonic()))
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def end_process(process, stop_signal=signal.SIGTERM, grace=GRACE):
    end_processes([process], stop_signal, grace)
