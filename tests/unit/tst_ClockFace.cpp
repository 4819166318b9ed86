/*
 * Checks how the clock builds the text on its face from a format code, a time text and a
 * date-time. FormatClockText is pinned down with literal expected texts; MinuteClockText, one
 * object fed reading after reading, then has to give the same text as FormatClockText each time.
 * The rest covers the sizing templates, the space added to a caption and the digit read from a
 * text's end.
 */
#include "model/ClockFace.h"
#include "model/TextForms.h"

#include <QtTest>

namespace {

// One reading of the clock: the format, the time text, the local time.
struct Reading {
    int code;
    QString time;
    QDateTime now;
};

} // namespace

// Lets a whole list of readings be one table column. The macro specialises a Qt template, so it
// stays outside the unnamed namespace, after Reading is complete.
Q_DECLARE_METATYPE(QList<Reading>)

class tst_ClockFace : public QObject {
    Q_OBJECT

private slots:
    void formatClockText_data();
    void formatClockText();
    void weekdayFollowsLocale_data();
    void weekdayFollowsLocale();
    void minuteClockTextGivesWhatFormatClockTextGives_data();
    void minuteClockTextGivesWhatFormatClockTextGives();
    void sizingTemplate_data();
    void sizingTemplate();
    void displayCaptionAddsOneSpace();
    void lastCharacterValue_data();
    void lastCharacterValue();
};

namespace {

const QLocale Japanese(QLocale::Japanese, QLocale::Japan);
// Monday 7 July 1997.
const QDate Monday(1997, 7, 7);

} // namespace

void tst_ClockFace::formatClockText_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0 hh:mm") << 0 << "13:05:09" << "13:05";
    QTest::newRow("1 hh:mm:ss") << 1 << "13:05:09" << "13:05:09";
    QTest::newRow("2 AM/PM hh:mm") << 2 << "13:05:09" << "PM 01:05";
    QTest::newRow("3 AM/PM hh:mm:ss") << 3 << "13:05:09" << "PM 01:05:09";
    QTest::newRow("4 date hh:mm") << 4 << "13:05:09" << "07/07/月 13:05";
    QTest::newRow("5 date hh:mm:ss") << 5 << "13:05:09" << "07/07/月 13:05:09";
    QTest::newRow("6 date AM/PM hh:mm") << 6 << "13:05:09" << "07/07/月 PM 01:05";
    QTest::newRow("7 date AM/PM hh:mm:ss") << 7 << "13:05:09" << "07/07/月 PM 01:05:09";
    // Hour 0 and hour 12 both show as 12, so 00:30 gives AM 12:30; AM turns to PM between 11:59:59
    // and 12:00:00.
    QTest::newRow("half past midnight is AM 12") << 2 << "00:30:00" << "AM 12:30";
    QTest::newRow("midnight") << 3 << "00:00:00" << "AM 12:00:00";
    QTest::newRow("last second of the morning") << 3 << "11:59:59" << "AM 11:59:59";
    QTest::newRow("noon is PM 12") << 3 << "12:00:00" << "PM 12:00:00";
    QTest::newRow("last second of the day") << 3 << "23:59:59" << "PM 11:59:59";
    QTest::newRow("leading zero kept") << 0 << "09:05:00" << "09:05";
    QTest::newRow("24-hour midnight") << 1 << "00:00:00" << "00:00:00";
}

void tst_ClockFace::formatClockText()
{
    QFETCH(int, code);
    QFETCH(QString, time);
    QFETCH(QString, expected);
    // The date part comes from the date-time, the time part from the text.
    const QDateTime now(Monday, QTime(3, 33, 33));
    // With 03:33:33 in the date-time, a result built from its time would show 03:33 and not 13:05.
    QCOMPARE(FormatClockText(static_cast<qint16>(code), time, now, Japanese), expected);
}

void tst_ClockFace::weekdayFollowsLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");
    // 6 July sets month and day apart, which 7 July cannot: the month comes first.
    QTest::newRow("Japanese Sunday") << Japanese << QDate(1997, 7, 6) << "07/06/日 13:05";
    QTest::newRow("Japanese Saturday") << Japanese << QDate(1997, 7, 12) << "07/12/土 13:05";
    QTest::newRow("single-digit month and day") << Japanese << QDate(2001, 1, 2) << "01/02/火 13:05";
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << Monday << "07/07/Mon 13:05";
}

void tst_ClockFace::weekdayFollowsLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    QCOMPARE(FormatClockText(4, QStringLiteral("13:05:09"), QDateTime(date, QTime(13, 5, 9)), locale), expected);
}

namespace {

// `seconds` readings a second apart from `from`, the formats taking turns.
QList<Reading> SecondsFrom(const QDateTime& from, int seconds, const QList<int>& codes)
{
    // Formats are taken by i modulo the list's size, so `codes` must not be empty. With {1, 3, 5,
    // 7, 0, 4}, i = 6 takes format 1 again.
    QList<Reading> readings;
    for (int i = 0; i < seconds; ++i) {
        const QDateTime now = from.addSecs(i);
        readings.append({codes[i % codes.size()], TimeText(now), now});
    }
    return readings;
}

QDateTime AtOffset(const QDate& date, const QTime& time, int hours)
{
    return QDateTime(date, time, Qt::OffsetFromUTC, hours * 3600);
}

} // namespace

void tst_ClockFace::minuteClockTextGivesWhatFormatClockTextGives_data()
{
    QTest::addColumn<QList<Reading>>("readings");
    // Ten readings fall on each side of midnight: the eleventh is 00:00:00 on 7 July, where
    // 07/06/日 must become 07/07/月.
    QTest::newRow("into a new day")
        << SecondsFrom(AtOffset(QDate(1997, 7, 6), QTime(23, 59, 50), 9), 20, {5});
    QTest::newRow("from the morning into the afternoon")
        << SecondsFrom(AtOffset(Monday, QTime(11, 59, 50), 9), 20, {7});
    QTest::newRow("into the next hour") << SecondsFrom(AtOffset(Monday, QTime(13, 59, 50), 9), 20, {1});
    // The minute turns at the eleventh reading, and no two neighbours share a format, so text kept
    // from one format must not show up in the next.
    QTest::newRow("another format each second")
        << SecondsFrom(AtOffset(Monday, QTime(13, 5, 50), 9), 16, {1, 3, 5, 7, 0, 4});
    const QDateTime today = AtOffset(Monday, QTime(13, 5, 10), 9);
    // The time text is the same twice while the date moves from 07/07/月 to 07/08/火, so an
    // unchanged minute in the text is not enough to keep the date part.
    QTest::newRow("the same minute a day later")
        << QList<Reading> {{5, TimeText(today), today}, {5, TimeText(today), today.addDays(1).addSecs(1)}};
    // The zone changes: the same instant is another local minute.
    const QDateTime tokyo = AtOffset(Monday, QTime(13, 5, 10), 9);
    // One second later is 04:05:11 here, and 14:05:12 in the third reading, though all three lie
    // in one minute since the epoch.
    const QDateTime london = tokyo.addSecs(1).toOffsetFromUtc(0);
    const QDateTime sydney = tokyo.addSecs(2).toOffsetFromUtc(10 * 3600);
    QTest::newRow("another offset within a minute")
        << QList<Reading> {{5, TimeText(tokyo), tokyo}, {5, TimeText(london), london}, {5, TimeText(sydney), sydney}};
    // The date comes from the date-time and the time from the text, as in
    // FormatClockText.
    const QDateTime monday = AtOffset(Monday, QTime(3, 33, 33), 9);
    // The date-time stays within 03:33 while the text changes minute. The texts 00:06-12 and bad
    // are malformed; no result is spelled out for them, just that both ways agree.
    QTest::newRow("a time text of another minute than the date-time")
        << QList<Reading> {{5, QStringLiteral("13:05:09"), monday}, {5, QStringLiteral("13:06:10"), monday.addSecs(1)},
                           {7, QStringLiteral("00:06:11"), monday.addSecs(2)}, {7, QStringLiteral("00:06-12"), monday.addSecs(3)},
                           {7, QStringLiteral("00:06:13"), monday.addSecs(4)}, {5, QStringLiteral("bad"), monday.addSecs(5)}};
}

void tst_ClockFace::minuteClockTextGivesWhatFormatClockTextGives()
{
    QFETCH(QList<Reading>, readings);
    // One object serves the whole row, so anything it keeps from a reading is still there for the
    // next. Building it inside the loop would leave that untested.
    MinuteClockText clockText(Japanese);
    for (const Reading& reading : readings) {
        const auto code = static_cast<qint16>(reading.code);
        QCOMPARE(clockText.Format(code, reading.time, reading.now),
                 FormatClockText(code, reading.time, reading.now, Japanese));
    }
}

void tst_ClockFace::sizingTemplate_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("expected");
    // Each template ends in the one space that DisplayCaption adds, so it is as long as a caption
    // with a three-letter weekday: 16 characters for code 4.
    QTest::newRow("0") << 0 << "00:00 ";
    QTest::newRow("1") << 1 << "00:00:00 ";
    QTest::newRow("2") << 2 << "AM 00:00 ";
    QTest::newRow("3") << 3 << "AM 00:00:00 ";
    QTest::newRow("4") << 4 << "00/00/MMM 00:00 ";
    QTest::newRow("5") << 5 << "00/00/MMM 00:00:00 ";
    QTest::newRow("6") << 6 << "00/00/MMM AM 00:00 ";
    QTest::newRow("7") << 7 << "00/00/MMM AM 00:00:00 ";
}

void tst_ClockFace::sizingTemplate()
{
    QFETCH(int, code);
    QFETCH(QString, expected);
    QCOMPARE(SizingTemplate(static_cast<qint16>(code)), expected);
}

void tst_ClockFace::displayCaptionAddsOneSpace()
{
    QCOMPARE(DisplayCaption(QStringLiteral("13:05")), QStringLiteral("13:05 "));
    QCOMPARE(DisplayCaption(QStringLiteral("07/07/月 PM 01:05:09")), QStringLiteral("07/07/月 PM 01:05:09 "));
}

// The digit the clock compares with the one it recorded (the clock window's
// tests show what it redraws for it).
void tst_ClockFace::lastCharacterValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("minute digit") << "13:15" << 5;
    QTest::newRow("next minute") << "13:16" << 6;
    QTest::newRow("seconds digit") << "13:05:09" << 9;
    QTest::newRow("a zero") << "13:10" << 0;
    QTest::newRow("not a digit") << "13:0x" << 0;
    QTest::newRow("trailing space") << "13:05 " << 0;
    // QChar::digitValue would give 5 here, so the digit test has to be for 0 to 9 in ASCII.
    QTest::newRow("fullwidth digit is no digit") << "13:0５" << 0;
    QTest::newRow("empty") << "" << 0;
}

void tst_ClockFace::lastCharacterValue()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(LastCharacterValue(text), value);
}

QTEST_APPLESS_MAIN(tst_ClockFace)
#include "tst_ClockFace.moc"
