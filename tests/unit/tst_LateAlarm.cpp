/*
 * Checks which alarm, if any, rings late after the clock has jumped from the second it last
 * checked to a later one. Each row gives settings and the two times to LateAlarm and expects a row
 * number, or -1 for silence. An alarm qualifies when its second lies strictly between the two, at
 * least six seconds were skipped and it is at most ten minutes old. The times are local ones in a
 * zone fixed by initTestCase, which has to run before the rows are built.
 */
#include "model/LateAlarm.h"

#include <QtTest>

Q_DECLARE_METATYPE(Settings)

namespace {

// Local time, in a zone with summer time, as seconds since the epoch.
qint64 At(const char* text)
{
    // Reads the text as local time, so the result depends on TZ being set already.
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss")).toSecsSinceEpoch();
}

// Alarms armed at the given times, in rows 0, 1, ...; an empty time leaves
// the row off.
Settings Alarms(const QStringList& times)
{
    Settings settings;
    // Covers every row, so that none keeps the value Settings starts with.
    for (int i = 0; i < AlarmCount; ++i) {
        settings.AlarmSet[i] = i < times.size() && !times[i].isEmpty() ? 1 : 0;
        settings.AlarmTime[i] = i < times.size() ? times[i] : QString();
    }
    return settings;
}

} // namespace

class tst_LateAlarm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Before anything reads the time zone.
        qputenv("TZ", "Europe/Berlin");
    }

    void lateAlarm_data()
    {
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<qint64>("previous");
        QTest::addColumn<qint64>("current");
        QTest::addColumn<int>("alarm");

        const Settings seven = Alarms({QStringLiteral("07:00:00")});
        QTest::newRow("slept over it: rings late") << seven << At("2026-03-02 06:58:00") << At("2026-03-02 07:03:00") << 0;
        // 07:00:00 is exactly 600 seconds before 07:10:00 and still counts; the next row makes it
        // 601.
        QTest::newRow("ten minutes back: still rings")
            << seven << At("2026-03-02 06:50:00") << At("2026-03-02 07:10:00") << 0;
        QTest::newRow("ten minutes and a second back: silent")
            << seven << At("2026-03-02 06:50:00") << At("2026-03-02 07:10:01") << -1;
        QTest::newRow("at the second read now: left to the tick's own checks")
            << seven << At("2026-03-02 06:50:00") << At("2026-03-02 07:00:00") << -1;
        QTest::newRow("at the second checked last: rang then")
            << seven << At("2026-03-02 07:00:00") << At("2026-03-02 07:08:00") << -1;
        // Strictly between 06:59:56 and 07:00:03 lie six seconds, 06:59:57 to 07:00:02. Starting
        // at 06:59:57 leaves five, which is no jump.
        QTest::newRow("six seconds skipped: a jump, rings late")
            << seven << At("2026-03-02 06:59:56") << At("2026-03-02 07:00:03") << 0;
        QTest::newRow("five seconds skipped: replayed one by one instead")
            << seven << At("2026-03-02 06:59:57") << At("2026-03-02 07:00:03") << -1;
        QTest::newRow("clock set back over it: silent")
            << seven << At("2026-03-02 07:05:00") << At("2026-03-02 06:59:00") << -1;
        // At start-up `previous` is the second before the start.
        QTest::newRow("before the program started: silent")
            << seven << At("2026-03-02 07:01:59") << At("2026-03-02 07:05:00") << -1;
        // The time stays in place; the cleared flag alone silences the row.
        Settings disarmed = seven;
        disarmed.AlarmSet[0] = 0;
        QTest::newRow("disarmed: silent") << disarmed << At("2026-03-02 06:58:00") << At("2026-03-02 07:03:00") << -1;

        // At 07:05:30, 06:55:00 is 630 seconds old and drops out. Of the other two 07:02:00 is the
        // earlier, so row 2 wins over row 1: time decides before row order.
        const Settings three = Alarms({QStringLiteral("06:55:00"), QStringLiteral("07:04:00"), QStringLiteral("07:02:00")});
        QTest::newRow("several: the earliest within ten minutes, once")
            << three << At("2026-03-02 06:50:00") << At("2026-03-02 07:05:30") << 2;
        const Settings same = Alarms({QString(), QStringLiteral("07:00:00"), QString(), QStringLiteral("07:00:00")});
        QTest::newRow("two at one second: the first row, as on time")
            << same << At("2026-03-02 06:58:00") << At("2026-03-02 07:03:00") << 1;

        QTest::newRow("seconds not 00: never rings") << Alarms({QStringLiteral("07:00:30")})
                                                     << At("2026-03-02 06:58:00") << At("2026-03-02 07:03:00") << -1;
        QTest::newRow("no two-digit hour: never rings") << Alarms({QStringLiteral("7:00:00")})
                                                        << At("2026-03-02 06:58:00") << At("2026-03-02 07:03:00") << -1;
        // The alarm has no date of its own, so it has to be found on the day of either reading:
        // here 2 March, in the next row 3 March.
        QTest::newRow("over midnight, before it") << Alarms({QStringLiteral("23:58:00")})
                                                  << At("2026-03-02 23:55:00") << At("2026-03-03 00:02:00") << 0;
        QTest::newRow("over midnight, after it") << Alarms({QStringLiteral("00:01:00")})
                                                 << At("2026-03-02 23:55:00") << At("2026-03-03 00:02:00") << 0;
        // Summer time begins: 02:00 becomes 03:00, seven minutes pass.
        QTest::newRow("across the change to summer time") << Alarms({QStringLiteral("03:00:00")})
                                                          << At("2026-03-29 01:58:00") << At("2026-03-29 03:05:00") << 0;
        // The clock goes from 01:59:59 to 03:00:00, so 02:30:00 must not be moved to a
        // neighbouring hour and ring.
        QTest::newRow("an hour that summer time leaves out: never rings")
            << Alarms({QStringLiteral("02:30:00")}) << At("2026-03-29 01:58:00") << At("2026-03-29 03:05:00") << -1;
    }

    void lateAlarm()
    {
        QFETCH(Settings, settings);
        QFETCH(qint64, previous);
        QFETCH(qint64, current);
        QFETCH(int, alarm);
        const LateRing late = LateAlarm(settings, previous, current);
        QCOMPARE(late.alarm, alarm);
        // It rings for the second of its own time that the clock slept over.
        if (alarm >= 0) {
            QVERIFY(late.second > previous && late.second < current);
            // The range check alone would accept a second beside the right one; the local text
            // pins it.
            QCOMPARE(QDateTime::fromSecsSinceEpoch(late.second).toString(QStringLiteral("HH:mm:ss")),
                     settings.AlarmTime[alarm]);
        }
    }
};

QTEST_APPLESS_MAIN(tst_LateAlarm)
#include "tst_LateAlarm.moc"
