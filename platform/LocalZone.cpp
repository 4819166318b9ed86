#include "platform/LocalZone.h"

namespace {

constexpr std::time_t SecondsPerMinute = 60;

// The minute holding `utc`, also for a time before the epoch.
std::time_t MinuteOf(std::time_t utc)
{
    return utc / SecondsPerMinute - (utc % SecondsPerMinute < 0 ? 1 : 0);
}

} // namespace

std::optional<int> LocalZone::OffsetAt(std::time_t utc)
{
    const std::time_t minute = MinuteOf(utc);
    if (minute != readInMinute_) {
        readInMinute_ = minute;
        tzset();
    }
    std::tm local {};
    if (!localtime_r(&utc, &local))
        return std::nullopt;
    return static_cast<int>(local.tm_gmtoff);
}
