/*
 * Checks how a stored alarm time is cut into hour and minute numbers and how the text is put
 * together again from two fields. A field that is no number or is out of range is expected as 0
 * without spoiling the other one.
 */
#include "model/AlarmTimeFields.h"

#include <QtTest>

class tst_AlarmTimeFields : public QObject {
    Q_OBJECT

private slots:
    void cutsHourAndMinute_data();
    void cutsHourAndMinute();
    void buildsWithZeroSeconds();
};

void tst_AlarmTimeFields::cutsHourAndMinute_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::newRow("two-digit fields") << "07:05:30" << 7 << 5;
    QTest::newRow("last hour and minute") << "23:59:00" << 23 << 59;
    // The fields sit at fixed positions, so here they would be "9:" and "5:", and neither is a
    // number.
    QTest::newRow("one-digit hour cuts neither field") << "9:05:00" << 0 << 0;
    QTest::newRow("hour out of range") << "24:30:00" << 0 << 30;
    QTest::newRow("minute out of range") << "12:60:00" << 12 << 0;
    QTest::newRow("no numbers") << "ab:cd:ef" << 0 << 0;
    QTest::newRow("empty") << "" << 0 << 0;
    // "-1" and "-5" do read as numbers, but lie below the range.
    QTest::newRow("negative") << "-1:-5:00" << 0 << 0;
}

void tst_AlarmTimeFields::cutsHourAndMinute()
{
    QFETCH(QString, stored);
    QFETCH(int, hour);
    QFETCH(int, minute);
    const AlarmTimeFields fields = CutAlarmTime(stored);
    QCOMPARE(fields.hour, hour);
    QCOMPARE(fields.minute, minute);
}

void tst_AlarmTimeFields::buildsWithZeroSeconds()
{
    QCOMPARE(BuildAlarmTime(QStringLiteral("07"), QStringLiteral("05")), QStringLiteral("07:05:00"));
}

QTEST_APPLESS_MAIN(tst_AlarmTimeFields)
#include "tst_AlarmTimeFields.moc"
