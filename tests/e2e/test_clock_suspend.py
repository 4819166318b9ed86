"""Alarms whose time passed while the machine slept, or that the clock jumped
over when it was set forward: the first one of the last ten minutes rings
once, late, with its sound and its message; older ones stay silent. The
wake-up comes as logind's PrepareForSleep from the mock on the test's own
system bus, or, without it, is found by the jump of the clock alone."""

import subprocess
import unittest

from harness import HANG_GUARD, Desktop, wait_until
from open_log import logged_moving_clock, read_open_log

ALARM_TIMES = ["11:55:00", "12:10:00", "12:30:00"]


def write_store(desktop, waves):
    lines = ["[Alarm]"]
    for index, (alarm_time, wave) in enumerate(zip(ALARM_TIMES, waves)):
        lines += [f"Set{index}=1", f"Time{index}={alarm_time}", f"Message{index}=alarm {index}",
                  f"Wave{index}={wave}"]
    # Without seconds the clock ticks once a minute: an alarm that rings
    # within seconds of the wake-up was rung by the wake-up's own news, not
    # found by a tick that comes every second anyway.
    lines += ["[Other]", "Format=4", "Signal=0"]
    desktop.store_file().parent.mkdir(parents=True, exist_ok=True)
    desktop.store_file().write_text("\n".join(lines) + "\n", encoding="utf-8")


def prepare_for_sleep(desktop, going_to_sleep):
    """logind's announcement, sent by the mock on the test's system bus."""
    desktop.assert_private_buses()
    subprocess.run(["gdbus", "call", "--address", desktop.system_bus, "--dest", "org.freedesktop.login1",
                    "--object-path", "/org/freedesktop/login1", "--method", "org.freedesktop.DBus.Mock.EmitSignal",
                    "org.freedesktop.login1.Manager", "PrepareForSleep", "b",
                    f"[<{'true' if going_to_sleep else 'false'}>]"],
                   env=desktop.env, check=True, stdout=subprocess.DEVNULL, timeout=HANG_GUARD)


def listens_for_sleep(desktop):
    """Whether a client of the test's system bus has asked for logind's
    PrepareForSleep (the bus's own statistics)."""
    reply = subprocess.run(["gdbus", "call", "--address", desktop.system_bus, "--dest", "org.freedesktop.DBus",
                            "--object-path", "/org/freedesktop/DBus",
                            "--method", "org.freedesktop.DBus.Debug.Stats.GetAllMatchRules"],
                           env=desktop.env, check=True, stdout=subprocess.PIPE, timeout=HANG_GUARD)
    return "member='PrepareForSleep'" in reply.stdout.decode(errors="replace")


class FellIntoASuspend(unittest.TestCase):
    def test_the_last_ten_minutes_ring_once_late_and_older_ones_stay_silent(self):
        with Desktop() as desktop:
            waves = []
            for index in range(len(ALARM_TIMES)):
                wave = desktop.start_folder / f"alarm{index}.wav"
                subprocess.run(["sox", "-n", "-q", "-r", "8000", "-c", "1", "-b", "16", str(wave),
                                "synth", "0.2", "sine", str(400 + 100 * index)], check=True, timeout=30)
                waves.append(str(wave))
            write_store(desktop, waves)
            log = desktop.folder / "opened-waves.log"
            clock_file = desktop.folder / "faketime"
            # Rewriting the start moves the clock on by the difference. The
            # clock listens for the wake-up from its first tick on, at
            # 11:50:00; the next tick is then a minute away.
            clock_file.write_text("@2026-12-20 11:49:58\n")
            clock = desktop.start_chronel(extra_env=logged_moving_clock(log, clock_file))
            desktop.wait_for_clock(clock)
            wait_until(lambda: listens_for_sleep(desktop), timeout=20, what="the clock to listen to logind")

            def message_windows():
                return desktop.message_windows(clock)

            # Seven and a half minutes of sleep, over the 11:55:00 alarm.
            prepare_for_sleep(desktop, True)
            clock_file.write_text("@2026-12-20 11:57:20\n")
            prepare_for_sleep(desktop, False)
            wait_until(lambda: read_open_log(log), timeout=10, what="the alarm that fell into the sleep")
            wait_until(message_windows, timeout=10, what="its message")

            # Set forward without a word from logind, over 12:10:00 (more than
            # ten minutes back by then) and 12:30:00 (three and a half). A
            # faked clock moves no kernel clock, which a test must not set,
            # so nothing tells the clock: the next minute's tick finds the
            # jump by itself.
            clock_file.write_text("@2026-12-20 12:33:20\n")
            wait_until(lambda: len(read_open_log(log)) > 1, timeout=70, what="the alarm the jump went over")
            self.assertIsNone(clock.poll())
            desktop.signal(clock)
            desktop.wait_for_exit(clock)
            opened = read_open_log(log)

        self.assertEqual([wave for _, wave in opened], [waves[0], waves[2]], opened)


if __name__ == "__main__":
    unittest.main()
