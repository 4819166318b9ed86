"""A whole day of the clock, sped up, and a clock set by an hour.

The real program runs under libfaketime with its wall clock and its timers
sped up, so that a day passes in about a quarter of an hour. Which sound
started at which second of the clock's day comes from the open log
(open_log.py): every opening of a .wav file with the time the program itself
sees.
"""

import datetime
import os
import subprocess
import threading
import time
import unittest

from harness import FAKETIME_LIBRARY, Desktop, wait_until
from open_log import OPEN_LOG_LIBRARY, logged_moving_clock, read_open_log

# Faked seconds per real second: a day in a quarter of an hour. The clock
# catches up on at most five seconds it could not see; at this speed that is
# 50 ms of real time, longer than a message window takes to open on a loaded
# machine, as at 11:59:57 just before the 12:00:00 alarm.
SPEED = 100
# The clock starts at DAY_START. Start-up takes a moment of real time, which
# is minutes of the clock's: a whole day is watched from the first second
# after the window has shown.
DAY_START = datetime.datetime(2026, 12, 19, 23, 40)
DAY = datetime.timedelta(days=1)
# A second's checks may run late, up to the span the tick replays.
REPLAY_SPAN = datetime.timedelta(seconds=5)

# Two alarms share 23:59:00: only the first of them may ring.
ALARM_TIMES = ["00:00:00", "11:59:00", "12:00:00", "23:59:00", "23:59:00"]
SILENT_ALARM = 4


def write_store(desktop, format_code, times, waves):
    lines = ["[Alarm]"]
    for index, (alarm_time, wave) in enumerate(zip(times, waves)):
        lines += [f"Set{index}=1", f"Time{index}={alarm_time}", f"Message{index}=alarm {index}",
                  f"Wave{index}={wave}"]
    lines += ["[Other]", f"Format={format_code}", "Signal=1", "SignalMessage=1"]
    store = desktop.store_file()
    store.parent.mkdir(parents=True, exist_ok=True)
    store.write_text("\n".join(lines) + "\n", encoding="utf-8")


def alarm_waves(desktop):
    waves = []
    for index in range(5):
        wave = desktop.start_folder / f"alarm{index}.wav"
        subprocess.run(["sox", "-n", "-q", "-r", "8000", "-c", "1", "-b", "16", str(wave),
                        "synth", "0.2", "sine", str(400 + 100 * index)], check=True, timeout=30)
        waves.append(str(wave))
    return waves


def raise_to_real_time(pid):
    """Puts every thread of a process in the round-robin real-time class.

    The sped-up clock catches up on at most 50 ms of real time it could not
    see; on a machine busy with other tests, an ordinary process can wait
    longer than that for a processor. Without the right to do so (not
    root), the process stays as it is."""
    for thread in os.listdir(f"/proc/{pid}/task"):
        try:
            os.sched_setscheduler(int(thread), os.SCHED_RR, os.sched_param(1))
        except (PermissionError, ProcessLookupError):
            pass


def process_figures(pid):
    """(resident memory in kB, open file descriptors) of a process."""
    with open(f"/proc/{pid}/status") as status:
        rss = next(int(line.split()[1]) for line in status if line.startswith("VmRSS:"))
    return rss, len(os.listdir(f"/proc/{pid}/fd"))


def top_level_windows(desktop, process):
    """Every top-level X window of a process, shown or not."""
    result = subprocess.run(["xdotool", "search", "--pid", str(process.pid)], env=desktop.env,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30)
    return result.stdout.split()


class ClockRun:
    """One sped-up run of the clock through the day, in a desktop of its own."""

    def __init__(self, format_code):
        self.format_code = format_code
        self.error = None
        self.figures = {}

    def __call__(self):
        try:
            self._run()
        except BaseException as error:  # reported by the test thread
            self.error = error

    def _run(self):
        with Desktop() as desktop:
            self.waves = alarm_waves(desktop)
            self.signal_wave = str(desktop.start_folder / "chronel.wav")
            write_store(desktop, self.format_code, ALARM_TIMES, self.waves)
            log = desktop.folder / "opened-waves.log"
            started = time.monotonic()
            clock = desktop.start_chronel(extra_env={
                "LD_PRELOAD": f"{OPEN_LOG_LIBRARY} {FAKETIME_LIBRARY}",
                "FAKETIME": f"@{DAY_START:%Y-%m-%d %H:%M:%S} x{SPEED}",
                "DONT_FAKE_MONOTONIC": "0",
                "CHRONEL_OPEN_LOG": str(log),
            })
            desktop.wait_for_clock(clock)
            raise_to_real_time(clock.pid)
            shown = DAY_START + datetime.timedelta(seconds=(time.monotonic() - started + 0.5) * SPEED)
            self.observed_from = shown.replace(microsecond=0) + datetime.timedelta(seconds=1)
            self.day_end = self.observed_from + DAY

            def real_seconds_until(moment):
                return started + (moment - DAY_START).total_seconds() / SPEED - time.monotonic()

            def figures_at(moment):
                time.sleep(max(0.0, real_seconds_until(moment)))
                if clock.poll() is not None:
                    raise AssertionError(f"chronel ended with {clock.returncode} during the day")
                rss, descriptors = process_figures(clock.pid)
                return {"rss_kb": rss, "fds": descriptors, "windows": len(top_level_windows(desktop, clock))}

            # Half past an hour: no sound plays and no message window is open.
            self.figures["first hour"] = figures_at(DAY_START + datetime.timedelta(hours=1, minutes=32))
            self.figures["end"] = figures_at(DAY_START + DAY - datetime.timedelta(minutes=9, seconds=30))
            time.sleep(max(0.0, real_seconds_until(self.day_end)))
            desktop.signal(clock)
            desktop.wait_for_exit(clock, timeout=60)
            self.opened = read_open_log(log)


class SimulatedDayTest(unittest.TestCase):

    def test_day_in_format_5_and_4(self):
        runs = [ClockRun(5), ClockRun(4)]
        threads = [threading.Thread(target=run) for run in runs]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join(timeout=3600)
        for run in runs:
            with self.subTest(format=run.format_code):
                if run.error:
                    raise run.error
                self.check_day(run)

    def check_day(self, run):
        watched = (run.observed_from, run.day_end)
        expected = []  # (first second, wave)
        for index, alarm_time in enumerate(ALARM_TIMES):
            if index == SILENT_ALARM:
                continue
            for day in (DAY_START.date(), run.day_end.date()):
                moment = datetime.datetime.combine(day, datetime.time.fromisoformat(alarm_time))
                if watched[0] <= moment < watched[1]:
                    expected.append((moment, run.waves[index]))
        for hour in range(26):
            moment = DAY_START.replace(minute=59, second=57) + datetime.timedelta(hours=hour)
            if watched[0] <= moment < watched[1]:
                expected.append((moment, run.signal_wave))
        # Every alarm time once a day (23:59:00 once or twice) and 24 signals.
        self.assertGreaterEqual(len(expected), 4 + 24)

        unexplained = [entry for entry in run.opened if watched[0] <= entry[0]]
        for moment, wave in expected:
            rang = [entry for entry in run.opened
                    if entry[1] == wave and moment <= entry[0] < moment + datetime.timedelta(seconds=1) + REPLAY_SPAN]
            self.assertTrue(rang, f"{wave} did not start at {moment}")
            for entry in rang:
                unexplained.remove(entry)
        self.assertEqual(unexplained, [], "sounds started at other times")
        self.assertFalse([entry for entry in run.opened if entry[1] == run.waves[SILENT_ALARM]])

        first, end = run.figures["first hour"], run.figures["end"]
        print(f"format {run.format_code}: {len(run.opened)} sound starts for {len(expected)} events; "
              f"figures after the first hour {first}, at the end {end}")
        self.assertLessEqual(end["rss_kb"] - first["rss_kb"], 2048)
        self.assertLessEqual(end["fds"], first["fds"])
        self.assertLessEqual(end["windows"], first["windows"])

    def test_clock_set_forward_and_back_by_an_hour(self):
        # 11:30:00 lies in the hour skipped forward, and is just past after
        # the jump back, within the seconds a tick catches up on: it must ring
        # neither time. 12:30:00 rings between, and 11:31:00 after the jump
        # back, once the clock has gone through the minute after it.
        times = ["11:30:00", "12:30:00", "11:31:00", "12:00:00", "12:00:00"]
        with Desktop() as desktop:
            waves = alarm_waves(desktop)
            write_store(desktop, 5, times, waves)
            for index in (3, 4):
                desktop.store_file().write_text(
                    desktop.store_file().read_text().replace(f"Set{index}=1", f"Set{index}=0"))
            log = desktop.folder / "opened-waves.log"
            # Each rewrite of the file starts the clock afresh at the time it
            # names, and it runs on from there. The start lies minutes before
            # 11:30:00, which even a slow start-up on a loaded machine does
            # not reach before the jump: the clock window is waited for far
            # less long.
            clock_file = desktop.folder / "faketime"
            clock_file.write_text("@2026-12-20 11:25:00\n")
            clock = desktop.start_chronel(extra_env=logged_moving_clock(log, clock_file))
            desktop.wait_for_clock(clock)

            def rang(wave):
                return any(opened == wave for _, opened in read_open_log(log))
            # An hour forward.
            clock_file.write_text("@2026-12-20 12:29:40\n")
            wait_until(lambda: rang(waves[1]), timeout=30, what="the 12:30:00 alarm after the jump forward")
            # And back, to two seconds after 11:30:00.
            clock_file.write_text("@2026-12-20 11:30:02\n")
            wait_until(lambda: rang(waves[2]), timeout=90, what="the 11:31:00 alarm after the jump back")
            self.assertIsNone(clock.poll(), "chronel ended after the clock was set back")
            desktop.signal(clock)
            desktop.wait_for_exit(clock)
            opened = read_open_log(log)

        alarms = {waves[1]: datetime.datetime(2026, 12, 20, 12, 30), waves[2]: datetime.datetime(2026, 12, 20, 11, 31)}
        self.assertEqual({wave for _, wave in opened}, set(alarms), opened)
        self.assertTrue(all(alarms[wave] <= moment < alarms[wave] + datetime.timedelta(seconds=1) + REPLAY_SPAN
                            for moment, wave in opened), opened)