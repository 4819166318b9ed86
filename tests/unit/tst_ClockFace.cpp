#include "model/ClockFace.h"

#include <QtTest>

class tst_ClockFace : public QObject {
    Q_OBJECT

private slots:
    void formatsEveryCode_data();
    void formatsEveryCode();
};

void tst_ClockFace::formatsEveryCode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0") << 0 << "13:05:09" << "13:05";
    QTest::newRow("1") << 1 << "13:05:09" << "13:05:09";
    QTest::newRow("2") << 2 << "13:05:09" << "PM 01:05";
    QTest::newRow("3") << 3 << "13:05:09" << "PM 01:05:09";
    QTest::newRow("4") << 4 << "13:05:09" << "07/07/月 13:05";
    QTest::newRow("5") << 5 << "13:05:09" << "07/07/月 13:05:09";
    QTest::newRow("6") << 6 << "13:05:09" << "07/07/月 PM 01:05";
    QTest::newRow("7") << 7 << "13:05:09" << "07/07/月 PM 01:05:09";
}

void tst_ClockFace::formatsEveryCode()
{
    QFETCH(int, code);
    QFETCH(QString, time);
    QFETCH(QString, expected);
    const QDateTime monday(QDate(1997, 7, 7), QTime(13, 5, 9));
    QCOMPARE(FormatClockText(static_cast<qint16>(code), time, monday, QLocale(QLocale::Japanese, QLocale::Japan)),
             expected);
}

QTEST_APPLESS_MAIN(tst_ClockFace)
#include "tst_ClockFace.moc"
