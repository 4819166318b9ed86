#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The text forms in which the settings store writes its values.

// No sign for non-negative values, no leading space, no leading zeros: "14".
QString DecimalIntegerText(qint64 value);

// The shortest decimal text that reads back to the same double, with "." as
// the decimal point and no exponent: 16776960, 10, 2.5.
QString DecimalNumberText(double value);

// A single-precision value with seven significant digits: 20/15 twips per
// pixel is written 1.333333.
QString SingleNumberText(float value);

// A whole number in at least two digits, with a leading zero below ten (the
// pattern "00"): 7 gives "07", 23 gives "23".
QString TwoDigitText(int value);

// One of the digits 0 to 9 that the clock's texts are written in; not the
// other scripts' digits that QChar::isDigit also takes.
bool IsAsciiDigit(QChar c);

// A stored text read as a number: optional spaces around a plain decimal
// number, with "." as the decimal point and an optional exponent. Anything
// else (empty, "0x10", "12abc", "nan", "inf") is no number.
std::optional<double> NumberFromText(const QString& text);

// The system time and date as the windows read them, both from one instant,
// so that a clock read just after midnight never pairs one day's date with
// the other day's time.

// "hh:mm:ss": 24-hour, two digits each: 00:00:00 to 23:59:59.
QString TimeText(const QDateTime& now);

// "yyyy-mm-dd": a four-digit year, two-digit month and day.
QString DateText(const QDateTime& now);
