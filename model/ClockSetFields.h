#pragma once

#include <QString>

#include <optional>

// The clock-set dialog splits the system's time and date texts into fields
// and joins its fields into the texts the system is set from.

struct TimeFields {
    QString hour;
    QString minute;
    QString second;
};

struct DateFields {
    QString year;
    QString month;
    QString day;
};

// "hh:mm:ss": characters 1-2, characters 4-5 and the last two. A shorter or
// odd text gives shorter or empty pieces, never an error.
TimeFields CutTimeText(const QString& timeText);

// "yyyy-mm-dd": the first four characters, characters 6-7 and the last two,
// with the same tolerance.
DateFields CutDateText(const QString& dateText);

// "hh:mm:ss" from the three fields as they stand.
QString BuildTimeText(const QString& hour, const QString& minute, const QString& second);

// "yyyy/mm/dd" from the three fields as they stand.
QString BuildDateText(const QString& year, const QString& month, const QString& day);

// A field's text as the 16-bit number its scroll bar takes ("07" -> 7), or
// nothing when the text is no number in that range.
std::optional<qint16> FieldValue(const QString& text);
