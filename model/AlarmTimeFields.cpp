/*
 * Cuts an alarm time into hour and minute numbers and joins two field texts back into one.
 */
#include "model/AlarmTimeFields.h"

#include "model/Rounding.h"
#include "model/TextForms.h"

namespace {

int FieldOrZero(const QString& text, int maximum)
{
    const std::optional<double> number = NumberFromText(text);
    if (!number)
        return 0;
    const double value = RoundHalfEven(*number);
    // The range is tested before the cast to int: an hour of "24" exceeds 23 and gives 0.
    return value >= 0 && value <= maximum ? static_cast<int>(value) : 0;
}

} // namespace

AlarmTimeFields CutAlarmTime(const QString& alarmTime)
{
    return {FieldOrZero(alarmTime.mid(0, 2), 23), FieldOrZero(alarmTime.mid(3, 2), 59)};
}

QString BuildAlarmTime(const QString& hour, const QString& minute)
{
    return hour + QLatin1Char(':') + minute + QStringLiteral(":00");
}
