#pragma once

#include <QtGlobal>

#include <optional>

// Every conversion of a number to a 16-bit integer rounds to the nearest
// integer with halves going to the even neighbour (14.25 -> 14, 2.5 -> 2,
// 3.5 -> 4).
double RoundHalfEven(double value);

// The rounded value, or nothing when it is not finite or lies outside
// -32768..32767 (where a plain conversion would overflow).
std::optional<qint16> ToInt16(double value);

// The rounded value held to -32768..32767; NaN gives 0.
qint16 ToInt16Clamped(double value);
// The same, held to the 32-bit range.
qint32 ToInt32Clamped(double value);

// Twips to whole screen pixels, halves to the even neighbour (97.5 twips at
// 15 per pixel: 6.5 -> 6), held to a range in which pixel sums cannot
// overflow. Every placement and every copy of the desktop converts through
// this one rule, so that a window and the copy under it agree.
int PixelsFromTwips(double twips, double twipsPerPixel);

constexpr qint64 SecondsPerMinute = 60;

// The minute (since the epoch) that holds a second (since the epoch),
// rounded down also before 1970.
qint64 MinuteOf(qint64 seconds);

// A 0x00BBGGRR colour held as a double, as the 32-bit value a control takes.
// Values outside the 24-bit range are held to it, so a hand-edited store
// cannot hand a control a value it cannot show.
quint32 ColorToRgbValue(double color);
