/*
 * Cuts time and date texts by position, joins fields back and turns a field into a number, without
 * checking that the fields make a real time or date.
 */
#include "model/ClockSetFields.h"

#include "model/Rounding.h"
#include "model/TextForms.h"

TimeFields CutTimeText(const QString& timeText)
{
    return {timeText.mid(0, 2), timeText.mid(3, 2), timeText.right(2)};
}

DateFields CutDateText(const QString& dateText)
{
    return {dateText.left(4), dateText.mid(5, 2), dateText.right(2)};
}

QString BuildTimeText(const QString& hour, const QString& minute, const QString& second)
{
    return hour + u':' + minute + u':' + second;
}

QString BuildDateText(const QString& year, const QString& month, const QString& day)
{
    // Dates are cut from "2024-07-01" but joined as "2024/07/01".
    return year + u'/' + month + u'/' + day;
}

std::optional<qint16> FieldValue(const QString& text)
{
    const std::optional<double> number = NumberFromText(text);
    return number ? ToInt16(*number) : std::nullopt;
}
