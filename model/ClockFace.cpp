#include "model/ClockFace.h"

#include "model/Rounding.h"
#include "model/Settings.h"
#include "model/TextForms.h"

#include <utility>

namespace {

// Appends hh:mm[:ss] from the time text, in 24-hour or 12-hour form.
void AppendTimePart(QString& text, qint16 formatCode, QStringView timeText)
{
    const QStringView hour = timeText.left(2);
    if (formatCode & FormatCode::AmPm) {
        const int hour24 = hour.toInt();
        text += hour24 < 12 ? QStringView(u"AM ") : QStringView(u"PM ");
        const int hour12 = hour24 % 12 == 0 ? 12 : hour24 % 12;
        text += TwoDigitText(hour12);
    } else {
        text += hour;
    }
    text += (formatCode & FormatCode::Seconds) ? timeText.mid(2, 6) : timeText.mid(2, 3);
}

// Room for the longest face, "12/31/Wed PM 11:59:59", and for longer day names.
constexpr qsizetype LongestFace = 24;

} // namespace

QString FormatClockText(qint16 formatCode, const QString& timeText, const QDateTime& now,
                        const QLocale& locale)
{
    // Made every second: written into one string that grows once at most.
    QString text;
    text.reserve(LongestFace);
    if (formatCode & FormatCode::MonthDay) {
        const QDate date = now.date();
        text += TwoDigitText(date.month());
        text += u'/';
        text += TwoDigitText(date.day());
        text += u'/';
        text += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
        text += u' ';
    }
    AppendTimePart(text, formatCode, timeText);
    return text;
}

MinuteClockText::MinuteClockText(QLocale locale) : locale_(std::move(locale)) {}

QString MinuteClockText::Format(qint16 formatCode, const QString& timeText, const QDateTime& now)
{
    // A time text is "hh:mm:ss"; what is not one is made whole.
    if (!(formatCode & FormatCode::Seconds) || timeText.size() != 8)
        return FormatClockText(formatCode, timeText, now, locale_);
    // The date comes from the local minute of `now`, the hour and minute
    // ("hh:mm:") from the time text: both have to be those the minute was
    // made from.
    const QStringView hourAndMinute = QStringView(timeText).first(6);
    const qint64 localMinute = MinuteOf(ShownTimeUnit(formatCode, now));
    if (formatCode != formatCode_ || localMinute != localMinute_ || hourAndMinute != hourAndMinute_) {
        QString text = FormatClockText(formatCode, timeText, now, locale_);
        formatCode_ = formatCode;
        localMinute_ = localMinute;
        hourAndMinute_ = hourAndMinute.toString();
        minuteText_ = text.chopped(2);
        return text;
    }
    QString text;
    text.reserve(minuteText_.size() + 2);
    text += minuteText_;
    text += QStringView(timeText).sliced(6, 2);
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
