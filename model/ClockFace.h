#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QtGlobal>

// The clock-face text for each of the eight display formats.

// timeText is the system time text "hh:mm:ss" (24-hour, two-digit fields);
// the time part is built from it. The date part ("mm/dd/ddd ", the weekday
// abbreviated in `locale`) is built from `now`.
QString FormatClockText(qint16 formatCode, const QString& timeText, const QDateTime& now,
                        const QLocale& locale = QLocale());

// FormatClockText second after second. All of a text but its seconds stands
// for a minute, so the date, the day's name and the hour are made once a
// minute and each second only puts its seconds in. Gives what FormatClockText
// gives for the same arguments.
class MinuteClockText {
public:
    explicit MinuteClockText(QLocale locale = QLocale());

    QString Format(qint16 formatCode, const QString& timeText, const QDateTime& now);

private:
    QLocale locale_;
    qint16 formatCode_ = -1;
    qint64 localMinute_ = 0;
    QString hourAndMinute_; // "hh:mm:" of the time text the minute was made from
    QString minuteText_; // the text without its seconds
};

// The stretch of local time one clock-face text stands for, numbered: its
// second when the format shows seconds, else its minute (the date and the
// half of the day turn with a minute). Two readings with the same number give
// the same text, so a tick that finds it unchanged need not build the text.
qint64 ShownTimeUnit(qint16 formatCode, const QDateTime& now);

// What the two clock labels show: the text followed by one space.
QString DisplayCaption(const QString& text);

// The fixed text the clock label is sized to for a format.
QString SizingTemplate(qint16 formatCode);

// 0 to 9 for a final digit, 0 for anything else. The clock redraws only when
// this changes, so once a second or once a minute.
qint16 LastCharacterValue(const QString& text);
