/*
 * Turns doubles into integers under one rounding rule. A value's range is settled before it is
 * cast, because casting a double that the target type cannot hold is undefined behaviour. The 16-
 * and 32-bit clamps share one template.
 */
#include "model/Rounding.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

double RoundHalfEven(double value)
{
    // The default floating-point environment rounds to nearest, ties to even.
    return std::nearbyint(value);
}

std::optional<qint16> ToInt16(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double rounded = RoundHalfEven(value);
    // The range is tested after rounding: 32767.4 rounds to 32767 and fits, 32767.5 rounds to
    // 32768 and gives nothing.
    if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<qint16>(rounded);
}

namespace {

template <typename Integer>
Integer ToIntegerClamped(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = RoundHalfEven(value);
    if (rounded <= std::numeric_limits<Integer>::min())
        return std::numeric_limits<Integer>::min();
    if (rounded >= std::numeric_limits<Integer>::max())
        return std::numeric_limits<Integer>::max();
    return static_cast<Integer>(rounded);
}

} // namespace

qint16 ToInt16Clamped(double value)
{
    return ToIntegerClamped<qint16>(value);
}

qint32 ToInt32Clamped(double value)
{
    return ToIntegerClamped<qint32>(value);
}

int PixelsFromTwips(double twips, double twipsPerPixel)
{
    const double pixels = RoundHalfEven(twips / twipsPerPixel);
    if (std::isnan(pixels))
        return 0;
    return static_cast<int>(std::clamp(pixels, double(INT_MIN / 2), double(INT_MAX / 2)));
}

quint32 ColorToRgbValue(double color)
{
    // The negated comparison also catches NaN, for which color > 0 is false.
    if (!(color > 0))
        return 0;
    if (color >= 0xFFFFFF)
        return 0xFFFFFF;
    return static_cast<quint32>(RoundHalfEven(color));
}

qint64 MinuteOf(qint64 seconds)
{
    // Integer division truncates toward zero, so a negative remainder takes one more off: -61
    // gives -1 - 1 = -2, while -60 stays at -1.
    return seconds / SecondsPerMinute - (seconds % SecondsPerMinute < 0 ? 1 : 0);
}
