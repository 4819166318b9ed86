#pragma once

#include <QString>

// The alarm dialog shows a stored alarm time ("hh:mm:ss") as an hour and a
// minute, and stores them back with the seconds at ":00".

struct AlarmTimeFields {
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
};

// The hour from characters 1-2 and the minute from characters 4-5. The
// dialog only ever stores two-digit numbers; a field edited outside the
// program into something else (no number, or one out of range) reads as 0,
// so the dialog still opens and shows 00 for it.
AlarmTimeFields CutAlarmTime(const QString& alarmTime);

// "hh:mm:00" from the hour and minute as the dialog shows them.
QString BuildAlarmTime(const QString& hour, const QString& minute);
