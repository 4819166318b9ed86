#include "model/TickSchedule.h"

#include <QtTest>

class tst_TickSchedule : public QObject {
    Q_OBJECT

private slots:
    void secondsToCheck_data();
    void secondsToCheck();
    void phase_data();
    void phase();
    void oneTickASecondInEveryFormat();
};

void tst_TickSchedule::secondsToCheck_data()
{
    QTest::addColumn<qint64>("previous");
    QTest::addColumn<qint64>("current");
    QTest::addColumn<QList<qint64>>("checked");
    QTest::newRow("same second: checked once already") << qint64(100) << qint64(100) << QList<qint64>{};
    QTest::newRow("next second") << qint64(100) << qint64(101) << QList<qint64>{101};
    QTest::newRow("one skipped") << qint64(100) << qint64(102) << QList<qint64>{101, 102};
    QTest::newRow("five skipped") << qint64(100) << qint64(106) << QList<qint64>{101, 102, 103, 104, 105, 106};
    QTest::newRow("six skipped: a jump") << qint64(100) << qint64(107) << QList<qint64>{107};
    QTest::newRow("an hour forward") << qint64(100) << qint64(3700) << QList<qint64>{3700};
    QTest::newRow("clock set back") << qint64(103) << qint64(101) << QList<qint64>{101};
}

void tst_TickSchedule::secondsToCheck()
{
    QFETCH(qint64, previous);
    QFETCH(qint64, current);
    QFETCH(QList<qint64>, checked);
    QCOMPARE(SecondsToCheck(previous, current), checked);
}

void tst_TickSchedule::phase_data()
{
    QTest::addColumn<int>("msIntoSecond");
    QTest::addColumn<int>("delay");
    QTest::addColumn<bool>("drifted");
    QTest::newRow("on the boundary") << 0 << 10 << true;
    QTest::newRow("a little early") << 6 << 4 << false;
    QTest::newRow("on its phase") << 10 << 0 << false;
    QTest::newRow("a little late") << 60 << 950 << false;
    QTest::newRow("too late") << 61 << 949 << true;
    QTest::newRow("just before the boundary") << 995 << 15 << true;
    QTest::newRow("mid-second") << 500 << 510 << true;
}

void tst_TickSchedule::phase()
{
    QFETCH(int, msIntoSecond);
    QFETCH(int, delay);
    QFETCH(bool, drifted);
    QCOMPARE(TickPhaseDelay(msIntoSecond, 1000), delay);
    QCOMPARE(TickPhaseDrifted(msIntoSecond, 1000), drifted);
}

// With or without seconds shown: a tick laid just after the second shows a
// new second as soon as a faster unaligned one would, waking ten times less.
void tst_TickSchedule::oneTickASecondInEveryFormat()
{
    for (qint16 format = 0; format < 8; ++format)
        QCOMPARE(TimerIntervalFor(format), 1000);
}

QTEST_APPLESS_MAIN(tst_TickSchedule)
#include "tst_TickSchedule.moc"
