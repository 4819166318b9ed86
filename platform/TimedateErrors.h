#pragma once

#include "platform/Platform.h"

#include <QString>

// Why the time service (org.freedesktop.timedate1) did not set the clock, from
// the name of the D-Bus error it or the bus answered with.
SetClockResult SetClockResultFromError(const QString& errorName);
