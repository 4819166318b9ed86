#include "platform/LocalZone.h"

#include "model/Rounding.h"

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
