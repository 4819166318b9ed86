#pragma once

#include <ctime>
#include <optional>

// The offset of local time from UTC, with the system's time zone read again
// at the first reading of every minute rather than at every reading. glibc
// looks at /etc/localtime each time the zone is read again (a file system
// call a second for a ticking clock); the zone's own rules, summer time
// included, apply to every reading without that.
//
// Every offset in use is a whole number of minutes, so a local minute begins
// where a UTC minute does: the reading at a minute's second "00", where the
// alarms ring, always sees the zone in force then. A zone changed during a
// minute shows from the next.
class LocalZone {
public:
    LocalZone() = default;
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

    // Seconds east of UTC at `utc` (seconds since the epoch); none when the
    // C library cannot convert it.
    std::optional<int> OffsetAt(std::time_t utc);

private:
    // The UTC minute (minutes since the epoch) whose first reading read the
    // zone.
    std::optional<std::time_t> readInMinute_;
};
