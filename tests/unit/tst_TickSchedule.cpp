#include "model/TickSchedule.h"

#include <QtTest>

class tst_TickSchedule : public QObject {
    Q_OBJECT

private slots:
    void skippedSeconds_data();
    void skippedSeconds();
    void phase_data();
    void phase();
};

void tst_TickSchedule::skippedSeconds_data()
{
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("skipped"); // the time texts, space-separated
    QTest::newRow("same second") << "11:54:59" << "11:54:59" << "";
    QTest::newRow("next second") << "11:54:59" << "11:55:00" << "";
    QTest::newRow("one skipped") << "11:54:59" << "11:55:01" << "11:55:00";
    QTest::newRow("five skipped") << "11:54:55" << "11:55:01"
                                  << "11:54:56 11:54:57 11:54:58 11:54:59 11:55:00";
    QTest::newRow("six skipped: a jump") << "11:54:54" << "11:55:01" << "";
    QTest::newRow("over midnight") << "23:59:58" << "00:00:01" << "23:59:59 00:00:00";
    QTest::newRow("clock set back") << "11:55:03" << "11:55:01" << "";
    QTest::newRow("first tick") << "" << "11:55:01" << "";
    QTest::newRow("no time text") << "11:55:01" << "xx:55:03" << "";
}

void tst_TickSchedule::skippedSeconds()
{
    QFETCH(QString, previous);
    QFETCH(QString, current);
    QFETCH(QString, skipped);
    QCOMPARE(SkippedSeconds(previous, current).join(QLatin1Char(' ')), skipped);
}

void tst_TickSchedule::phase_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("msIntoSecond");
    QTest::addColumn<int>("delay");
    QTest::addColumn<bool>("drifted");
    QTest::newRow("1 s, on the boundary") << 1000 << 0 << 20 << true;
    QTest::newRow("1 s, on its phase") << 1000 << 20 << 0 << false;
    QTest::newRow("1 s, a little late") << 1000 << 60 << 960 << false;
    QTest::newRow("1 s, just before the boundary") << 1000 << 995 << 25 << true;
    QTest::newRow("1 s, mid-second") << 1000 << 500 << 520 << true;
    QTest::newRow("100 ms, on its phase") << 100 << 320 << 0 << false;
    QTest::newRow("100 ms, next tenth") << 100 << 350 << 70 << false;
    QTest::newRow("100 ms, before a tenth") << 100 << 399 << 21 << true;
}

void tst_TickSchedule::phase()
{
    QFETCH(int, interval);
    QFETCH(int, msIntoSecond);
    QFETCH(int, delay);
    QFETCH(bool, drifted);
    QCOMPARE(TickPhaseDelay(msIntoSecond, interval), delay);
    QCOMPARE(TickPhaseDrifted(msIntoSecond, interval), drifted);
    QCOMPARE(TimerIntervalFor(interval == 100 ? 5 : 4), interval);
}

QTEST_APPLESS_MAIN(tst_TickSchedule)
#include "tst_TickSchedule.moc"
