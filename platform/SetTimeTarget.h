#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

class QTimeZone;

// What the clock is set to, worked out before anything is sent.

// "hh:mm:ss", 24-hour, exactly two digits each; nothing for any other text or
// for a time of day that does not exist ("24:00:00", "12:60:00").
std::optional<QTime> TimeFromSetText(const QString& timeText);

// "yyyy/mm/dd", exactly four, two and two digits; nothing for any other text
// or for a day the month does not have ("1997/04/31", "1997/02/29").
std::optional<QDate> DateFromSetText(const QString& dateText);

// The instant at which the wall clock of `zone` shows `date` and `time`, in
// microseconds since 1970-01-01 00:00 UTC. Nothing when that wall-clock time
// is skipped (the hour the clocks go forward) or lies before 1970, where the
// time service takes no absolute time. Of a wall-clock time that occurs twice
// (the hour the clocks go back) the one in standard time is taken.
std::optional<qint64> UtcMicroseconds(QDate date, QTime time, const QTimeZone& zone);
