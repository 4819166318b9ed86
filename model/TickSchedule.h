#pragma once

#include <QList>
#include <QtGlobal>

// When the clock ticks, and which seconds a tick checks.

// The clock ticks once a second, this long after the wall-clock second has
// turned, so that the new second is read even with the timer's slack and
// still shows at once. Milliseconds.
constexpr int TickPhaseOffset = 10;

// Milliseconds from `msIntoSecond` (0..999 of the wall clock) to the next
// phase point of a timer with `intervalMs`.
int TickPhaseDelay(int msIntoSecond, int intervalMs);

// True when a tick that read the wall clock at `msIntoSecond` lies so far
// from its phase point that the timer should be aligned again. A timer on the
// monotonic clock slowly drifts against the wall clock, and one that ticks
// next to the second boundary sees some seconds twice and others never.
bool TickPhaseDrifted(int msIntoSecond, int intervalMs);

// The most seconds a late tick makes up for. A longer gap is no hold-up of
// the program but a suspend or a clock set by the user; of what fell into
// it, only an alarm is caught up (LateAlarm).
constexpr int MaxReplayedSeconds = 5;

// The seconds (since the epoch) whose checks a tick that reads `current`
// runs, oldest first, when they last ran for `previous`: none when it is the
// same second; the seconds skipped since (up to MaxReplayedSeconds) and
// `current`; `current` alone after a longer gap or when the clock went back.
// So each second is checked once, at the first tick that reads it.
QList<qint64> SecondsToCheck(qint64 previous, qint64 current);

// The clock's tick interval for a format: one second in every format, the
// ticks aligned just after the wall-clock second.
int TimerIntervalFor(qint16 formatCode);
