#pragma once

#include "platform/Platform.h"

#include <QString>

// Sets the system clock through the system's time service.
class SystemClockSetter {
public:
    SystemClockSetter() = default;
    SystemClockSetter(const SystemClockSetter&) = delete;
    SystemClockSetter& operator=(const SystemClockSetter&) = delete;

    SetClockResult SetTime(const QString& timeText);
    SetClockResult SetDate(const QString& dateText);
};
