#pragma once

#include "model/Settings.h"

#include <QtGlobal>

// An alarm whose time passed while the clock could not tick (the machine was
// suspended) or was jumped over (the clock was set forward) still rings,
// late, once: but only when it is this recent. An older one would ring long
// after it mattered, as alarms missed overnight do at boot in other clocks.
constexpr int LateAlarmWindowSeconds = 10 * 60;

// An alarm to ring late, and the second it would have rung at, which is the
// second it sounds for: a wall clock set back over that second later must
// not ring it again.
struct LateRing {
    int alarm = -1; // -1: none
    qint64 second = 0;
};

// The alarm to ring late when a tick reads `current` and the checks last ran
// for `previous` (both seconds since the epoch): the first alarm that would
// have rung at a second after `previous` and before `current`, and no more
// than LateAlarmWindowSeconds before `current`, earliest second first; none
// when none did, or when the gap was short enough for its seconds to be
// checked one by one (FirstSecondToCheck). At start-up, `previous` is the second
// before the program started, so nothing from before the start rings.
LateRing LateAlarm(const Settings& settings, qint64 previous, qint64 current);
