/*
 * Checks the planning of the clock's ticks: which seconds a tick has to catch up on, which second
 * the next tick is for, how many milliseconds remain until it, and the longest wait for each
 * display format. Each question has its own table of inputs and results, and no state passes from
 * row to row. Times are built as local date-times and compared as seconds since the epoch.
 */
#include "model/TickSchedule.h"

#include <QtTest>

class tst_TickSchedule : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name: the one ending in _data fills the table, and its partner
    // then runs once for each row.
    void firstSecondToCheck_data();
    void firstSecondToCheck();
    void nextTickSecond_data();
    void nextTickSecond();
    void msUntilTick_data();
    void msUntilTick();
    void longestWaitOfEachFormat_data();
    void longestWaitOfEachFormat();
};

void tst_TickSchedule::firstSecondToCheck_data()
{
    QTest::addColumn<qint64>("previous");
    QTest::addColumn<qint64>("current");
    QTest::addColumn<QList<qint64>>("checked");
    QTest::newRow("same second: checked once already") << qint64(100) << qint64(100) << QList<qint64>{};
    QTest::newRow("next second") << qint64(100) << qint64(101) << QList<qint64>{101};
    QTest::newRow("one skipped") << qint64(100) << qint64(102) << QList<qint64>{101, 102};
    QTest::newRow("five skipped") << qint64(100) << qint64(106) << QList<qint64>{101, 102, 103, 104, 105, 106};
    // The limit lies between these rows: from 100 to 106 all six seconds are caught up on, while
    // from 100 to 107 the gap counts as a jump and 107 alone is checked.
    QTest::newRow("six skipped: a jump") << qint64(100) << qint64(107) << QList<qint64>{107};
    QTest::newRow("an hour forward") << qint64(100) << qint64(3700) << QList<qint64>{3700};
    // Going back is a jump as well: 101 is checked although it lies before 103.
    QTest::newRow("clock set back") << qint64(103) << qint64(101) << QList<qint64>{101};
}

void tst_TickSchedule::firstSecondToCheck()
{
    QFETCH(qint64, previous);
    QFETCH(qint64, current);
    QFETCH(QList<qint64>, checked);
    QList<qint64> seconds;
    // The function gives just the start of the range, and the loop spells out the seconds up to
    // current. A start past current, as needed when both are 100, leaves the list empty.
    for (qint64 second = FirstSecondToCheck(previous, current); second <= current; ++second)
        seconds << second;
    QCOMPARE(seconds, checked);
}

namespace {

// India's offset: its hours turn at :30 past the hours of UTC, so a plan
// that read UTC for local time would find the wrong seconds.
QDateTime India(int h, int m, int s, int ms = 0)
{
    // For example, 12:59:57 here is 07:29:57 in UTC, where no hour is about to turn and the signal
    // would be missed.
    return QDateTime(QDate(2026, 12, 20), QTime(h, m, s, ms), Qt::OffsetFromUTC, 5 * 3600 + 30 * 60);
}

} // namespace

void tst_TickSchedule::nextTickSecond_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("signal");
    QTest::addColumn<QDateTime>("checkedThrough");
    QTest::addColumn<QDateTime>("next");
    QTest::newRow("seconds shown: the next second") << 5 << true << India(12, 0, 5) << India(12, 0, 6);
    QTest::newRow("no seconds: the next minute") << 4 << true << India(12, 0, 5) << India(12, 1, 0);
    // The next minute would be 13:00:00, but the signal comes three seconds sooner and so decides
    // the tick.
    QTest::newRow("no seconds: the hourly signal") << 0 << true << India(12, 59, 5) << India(12, 59, 57);
    QTest::newRow("no seconds, no signal") << 0 << false << India(12, 59, 5) << India(13, 0, 0);
    // The second given has been checked already, so the plan must look past 12:59:57 and not
    // return it again.
    QTest::newRow("after the signal: the hour") << 2 << true << India(12, 59, 57) << India(13, 0, 0);
    QTest::newRow("the last second of a minute") << 0 << true << India(23, 59, 59) << India(0, 0, 0).addDays(1);
}

void tst_TickSchedule::nextTickSecond()
{
    QFETCH(int, format);
    QFETCH(bool, signal);
    QFETCH(QDateTime, checkedThrough);
    QFETCH(QDateTime, next);
    Settings settings;
    settings.FormatCode = qint16(format);
    settings.Signal = signal ? 1 : 0;
    // An armed alarm lies on a minute's edge, where the tick comes anyway.
    settings.AlarmSet[0] = 1;
    settings.AlarmTime[0] = QStringLiteral("12:01:00");
    // The first two arguments are the same moment, once as an absolute second and once as local
    // time.
    QCOMPARE(NextTickSecond(checkedThrough.toSecsSinceEpoch(), checkedThrough, settings), next.toSecsSinceEpoch());
}

void tst_TickSchedule::msUntilTick_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("second");
    QTest::addColumn<int>("delay");
    QTest::newRow("at its start") << India(12, 0, 0) << India(12, 0, 0) << TickPhaseOffset;
    QTest::newRow("from mid-second") << India(12, 0, 0, 500) << India(12, 0, 1) << 500 + TickPhaseOffset;
    // 60,000 - 995 leaves 59,005 ms to the minute, and the phase offset is added on top.
    QTest::newRow("a minute on") << India(12, 0, 0, 995) << India(12, 1, 0) << 59'005 + TickPhaseOffset;
    // The second began 500 ms ago; the wait is then 0, not a negative number.
    QTest::newRow("already passed") << India(12, 0, 0, 500) << India(12, 0, 0) << 0;
}

void tst_TickSchedule::msUntilTick()
{
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, second);
    QFETCH(int, delay);
    QCOMPARE(MsUntilTick(second.toSecsSinceEpoch(), now), delay);
}

// The longest sleep: a second where the seconds show, a minute elsewhere.
void tst_TickSchedule::longestWaitOfEachFormat_data()
{
    QTest::addColumn<qint16>("format");
    QTest::addColumn<int>("interval");
    // The odd codes show seconds and need the short interval.
    QTest::newRow("0 time") << qint16(0) << 60'000;
    QTest::newRow("1 seconds") << qint16(1) << 1000;
    QTest::newRow("2 AM/PM") << qint16(2) << 60'000;
    QTest::newRow("3 AM/PM, seconds") << qint16(3) << 1000;
    QTest::newRow("4 date") << qint16(4) << 60'000;
    QTest::newRow("5 date, seconds") << qint16(5) << 1000;
    QTest::newRow("6 date, AM/PM") << qint16(6) << 60'000;
    QTest::newRow("7 date, AM/PM, seconds") << qint16(7) << 1000;
}

void tst_TickSchedule::longestWaitOfEachFormat()
{
    QFETCH(qint16, format);
    QFETCH(int, interval);
    QCOMPARE(TimerIntervalFor(format), interval);
}

QTEST_APPLESS_MAIN(tst_TickSchedule)
#include "tst_TickSchedule.moc"
