#pragma once

#include "platform/Platform.h"

#include <QString>

// Why the time service (org.freedesktop.timedate1) did not set the clock, from
// the name of the D-Bus error it or the bus answered with.
SetClockResult SetClockResultFromError(const QString& errorName);

// Sets the system clock through systemd's time service
// (org.freedesktop.timedate1.SetTime on the system bus). The service asks
// polkit, which may ask the user for an administrator's password; this
// process needs no privilege of its own.
//
// The call waits for the answer in a nested event loop, so the program's
// timers keep running and its windows keep painting while the password
// dialog is up; the caller must keep itself from being used again meanwhile.
class SystemClockSetter {
public:
    SystemClockSetter() = default;
    SystemClockSetter(const SystemClockSetter&) = delete;
    SystemClockSetter& operator=(const SystemClockSetter&) = delete;

    // "hh:mm:ss": today's date at that time of day, local time.
    SetClockResult SetTime(const QString& timeText);

    // "yyyy/mm/dd": that date at the present time of day, local time.
    SetClockResult SetDate(const QString& dateText);
};
