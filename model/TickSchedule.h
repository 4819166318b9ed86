#pragma once

#include "model/Settings.h"

#include <QDateTime>
#include <QtGlobal>

// When the clock ticks, and which seconds a tick checks.

constexpr int MsPerSecond = 1000;

// A tick comes this long after the wall-clock second it is planned for has
// turned, so that the new second is read even with the timer's slack and
// still shows at once. Milliseconds.
constexpr int TickPhaseOffset = 10;

// How far the next tick of a timer that repeats every second may lie from
// the one planned, ms: well inside TickPhaseOffset, so that it still comes
// after the second has turned.
constexpr int TickSlackMs = 3;

// The most seconds a late tick makes up for. A longer gap is no hold-up of
// the program but a suspend or a clock set by the user; of what fell into
// it, only an alarm is caught up (LateAlarm).
constexpr int MaxReplayedSeconds = 5;

// The first of the seconds (since the epoch) whose checks a tick that reads
// `current` runs, from it through `current`, when they last ran for
// `previous`: none (`current` + 1) when it is the same second; the first
// second skipped since (up to MaxReplayedSeconds skipped); `current` after a
// longer gap or when the clock went back. So each second is checked once, at
// the first tick that reads it. A bound, not a list: a tick makes nothing
// for it.
qint64 FirstSecondToCheck(qint64 previous, qint64 current);

// The longest the clock waits between two ticks in a format, ms: a second
// where the text shows seconds, a minute where it shows none.
int TimerIntervalFor(qint16 formatCode);

// The second (since the epoch) to tick at next when every second up to
// `checkedThrough` has been checked: the first later one at which the shown
// text changes (ShownTimeUnit) or the checks of the second (TickChecks)
// would act, at most TimerIntervalFor's interval on. The seconds before it
// are checked here and found to need nothing, so a clock that shows no
// seconds sleeps to the next minute or to the hourly signal instead of
// waking every second for nothing. `now` gives the local time's offset.
qint64 NextTickSecond(qint64 checkedThrough, const QDateTime& now, const Settings& settings);

// Milliseconds from `now` to the tick of `second` (TickPhaseOffset into it);
// 0 when that has passed.
int MsUntilTick(qint64 second, const QDateTime& now);
