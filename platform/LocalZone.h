#pragma once

#include <ctime>
#include <optional>

// The offset of local time from UTC, worked out at the first reading of
// every minute and kept for the rest of it. The system's time zone is read
// again then too: glibc looks at /etc/localtime each time it reads the zone (a
// file system call a second for a ticking clock), and its conversion is code
// and tables that a clock would otherwise wake every second.
//
// Every offset in use is a whole number of minutes and changes where a minute
// begins, so a local minute begins where a UTC minute does, and the offset of
// a minute's first reading holds for all of it: the reading at a minute's
// second "00", where the alarms ring, always sees the zone and the summer time
// in force then. A zone changed during a minute shows from the next.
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
    // zone, and the offset it found.
    std::optional<std::time_t> readInMinute_;
    std::optional<int> offset_;
};
