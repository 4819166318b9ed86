#include "model/ClockFace.h"

#include "model/Rounding.h"
#include "model/Settings.h"
#include "model/TextForms.h"

namespace {

// hh:mm[:ss] from the time text, in 24-hour or 12-hour form.
QString TimePart(qint16 formatCode, const QString& timeText)
{
    QString hour = timeText.left(2);
    QString prefix;
    if (formatCode & FormatCode::AmPm) {
        const int hour24 = hour.toInt();
        prefix = hour24 < 12 ? QStringLiteral("AM ") : QStringLiteral("PM ");
        const int hour12 = hour24 % 12 == 0 ? 12 : hour24 % 12;
        hour = TwoDigitText(hour12);
    }
    const QString rest = (formatCode & FormatCode::Seconds) ? timeText.mid(2, 6) : timeText.mid(2, 3);
    return prefix + hour + rest;
}

} // namespace

QString FormatClockText(qint16 formatCode, const QString& timeText, const QDateTime& now,
                        const QLocale& locale)
{
    QString text = TimePart(formatCode, timeText);
    if (formatCode & FormatCode::MonthDay) {
        const QDate date = now.date();
        text.prepend(TwoDigitText(date.month()) + QLatin1Char('/') + TwoDigitText(date.day()) + QLatin1Char('/')
                     + locale.dayName(date.dayOfWeek(), QLocale::ShortFormat) + QLatin1Char(' '));
    }
    return text;
}

qint64 ShownTimeUnit(qint16 formatCode, const QDateTime& now)
{
    const qint64 localSeconds = now.toSecsSinceEpoch() + now.offsetFromUtc();
    return formatCode & FormatCode::Seconds ? localSeconds : MinuteOf(localSeconds);
}

QString DisplayCaption(const QString& text)
{
    return text + QLatin1Char(' ');
}

QString SizingTemplate(qint16 formatCode)
{
    static const char* const templates[] = {
        "00:00 ",
        "00:00:00 ",
        "AM 00:00 ",
        "AM 00:00:00 ",
        "00/00/MMM 00:00 ",
        "00/00/MMM 00:00:00 ",
        "00/00/MMM AM 00:00 ",
        "00/00/MMM AM 00:00:00 ",
    };
    return QString::fromLatin1(templates[formatCode & 7]);
}

qint16 LastCharacterValue(const QString& text)
{
    if (text.isEmpty())
        return 0;
    const QChar last = text.back();
    return IsAsciiDigit(last) ? static_cast<qint16>(last.unicode() - '0') : 0;
}
