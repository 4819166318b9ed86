#pragma once

#include <QString>
#include <QStringList>

// When the clock ticks, and what a late tick must catch up on.

// Ticks land this long after a wall-clock second (or after each tenth of it
// at 100 ms), so that the second has turned when the time is read even with
// the timer's slack, and the new digit still shows promptly. Milliseconds.
constexpr int TickPhaseOffset = 20;

// Milliseconds from `msIntoSecond` (0..999 of the wall clock) to the next
// phase point of a timer with `intervalMs` (100 or 1000).
int TickPhaseDelay(int msIntoSecond, int intervalMs);

// True when a tick that read the wall clock at `msIntoSecond` lies so far
// from its phase point that the timer should be aligned again. A timer on the
// monotonic clock slowly drifts against the wall clock, and one that ticks
// next to the second boundary sees some seconds twice and others never.
bool TickPhaseDrifted(int msIntoSecond, int intervalMs);

// The most seconds a late tick makes up for. A longer gap is no hold-up of
// the program but a suspend or a clock set by the user, and replaying it
// would ring alarms long past.
constexpr int MaxReplayedSeconds = 5;

// The time texts ("hh:mm:ss") of the seconds that passed between the tick
// that read `previous` and the one that reads `current`, oldest first: none
// when no second was skipped, when more than MaxReplayedSeconds were, when
// the clock went back, or when either text is no time text. Midnight is
// crossed as any other second.
QStringList SkippedSeconds(const QString& previous, const QString& current);

// The clock's tick: 100 ms when the format shows seconds, else 1000 ms.
int TimerIntervalFor(qint16 formatCode);
