/*
 * Reuses the last result, even a failed one, while the minute matches; any other minute, even an
 * earlier one, converts afresh.
 */
#include "platform/LocalZone.h"

#include "model/Rounding.h"

std::optional<int> LocalZone::OffsetAt(std::time_t utc)
{
    const std::time_t minute = MinuteOf(utc);
    if (minute == readInMinute_)
        return offset_;
    readInMinute_ = minute;
    tzset();
    std::tm local {};
    offset_ = localtime_r(&utc, &local) ? std::optional<int>(static_cast<int>(local.tm_gmtoff)) : std::nullopt;
    return offset_;
}
