/*
 * Checks the steps that turn a typed date and time into the UTC microseconds for setting the
 * clock. TimeFromSetText and DateFromSetText read strictly formatted text, and UtcMicroseconds
 * combines a date, a time and a zone. Each gives an optional that is empty on refusal. The rows
 * write a refusal as an invalid QTime or QDate, or as -1 seconds, so one comparison serves
 * accepted and refused input alike.
 */
#include "platform/SetTimeTarget.h"

#include <QTimeZone>
#include <QtTest>

class tst_SetTimeTarget : public QObject {
    Q_OBJECT

private slots:
    void readsTheTimeText_data();
    void readsTheTimeText();
    void readsTheDateText_data();
    void readsTheDateText();
    void convertsLocalTimeToUtcMicroseconds_data();
    void convertsLocalTimeToUtcMicroseconds();
};

void tst_SetTimeTarget::readsTheTimeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTime>("time"); // invalid: refused
    QTest::newRow("morning") << "09:05:00" << QTime(9, 5, 0);
    QTest::newRow("midnight") << "00:00:00" << QTime(0, 0, 0);
    QTest::newRow("last second") << "23:59:59" << QTime(23, 59, 59);
    QTest::newRow("hour 24") << "24:00:00" << QTime();
    QTest::newRow("minute 60") << "12:60:00" << QTime();
    // QTime has no second 60, so a leap second cannot be represented.
    QTest::newRow("leap second") << "23:59:60" << QTime();
    QTest::newRow("one-digit hour") << "9:05:00" << QTime();
    QTest::newRow("no seconds") << "09:05" << QTime();
    // A Perl-style pattern ending in $ also matches before a last newline, so the end of the text
    // has to be checked strictly.
    QTest::newRow("trailing newline") << "09:05:00\n" << QTime();
    // These are digits to Unicode, but only ASCII digits are accepted.
    QTest::newRow("full-width digits") << "０９:05:00" << QTime();
    QTest::newRow("empty") << "" << QTime();
}

void tst_SetTimeTarget::readsTheTimeText()
{
    QFETCH(QString, text);
    QFETCH(QTime, time);
    // A refusal becomes QTime(), which is invalid and so differs from midnight, a valid QTime(0,
    // 0, 0).
    QCOMPARE(TimeFromSetText(text).value_or(QTime()), time);
}

void tst_SetTimeTarget::readsTheDateText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date"); // invalid: refused
    QTest::newRow("7 July 1997") << "1997/07/07" << QDate(1997, 7, 7);
    QTest::newRow("29 February 2000") << "2000/02/29" << QDate(2000, 2, 29);
    QTest::newRow("31 April") << "1997/04/31" << QDate();
    QTest::newRow("29 February, common year") << "1997/02/29" << QDate();
    // 1900 divides by 100 but not by 400, so it has no leap day, unlike 2000 above.
    QTest::newRow("29 February 1900") << "1900/02/29" << QDate();
    QTest::newRow("month 13") << "1997/13/01" << QDate();
    QTest::newRow("day 0") << "1997/07/00" << QDate();
    QTest::newRow("hyphens") << "1997-07-07" << QDate();
    QTest::newRow("two-digit year") << "97/07/07" << QDate();
    QTest::newRow("one-digit month") << "1997/7/07" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void tst_SetTimeTarget::readsTheDateText()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(DateFromSetText(text).value_or(QDate()), date);
}

void tst_SetTimeTarget::convertsLocalTimeToUtcMicroseconds_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("local"); // the wall clock, read in `zone`
    QTest::addColumn<qint64>("seconds");  // since the epoch, UTC; -1: refused
    // Tokyo is nine hours ahead, so 10:00 there is 01:00 UTC. The same wall clock in Berlin's
    // summer time is 08:00 UTC, seven hours or 25200 seconds later.
    QTest::newRow("Tokyo") << QByteArray("Asia/Tokyo") << QDateTime(QDate(1997, 7, 7), QTime(10, 0)) << 868237200LL;
    QTest::newRow("Berlin, summer time")
        << QByteArray("Europe/Berlin") << QDateTime(QDate(1997, 7, 7), QTime(10, 0)) << 868262400LL;
    QTest::newRow("Berlin, winter time")
        << QByteArray("Europe/Berlin") << QDateTime(QDate(1997, 1, 7), QTime(10, 0)) << 852627600LL;
    // The result no longer fits a signed 32-bit count of seconds, which ends at 2147483647.
    QTest::newRow("New York, end of 2099")
        << QByteArray("America/New_York") << QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59)) << 4102462799LL;
    // 02:30 never shows on a Berlin clock that night.
    QTest::newRow("skipped hour") << QByteArray("Europe/Berlin") << QDateTime(QDate(2021, 3, 28), QTime(2, 30))
                                  << -1LL;
    // 02:30 comes twice that night. The expected value is 01:30 UTC, the second pass, in winter
    // time; the first was 00:30 UTC.
    QTest::newRow("repeated hour") << QByteArray("Europe/Berlin") << QDateTime(QDate(2021, 10, 31), QTime(2, 30))
                                   << 1635643800LL;
    // Zero itself is refused, so the earliest time accepted here is one second later.
    QTest::newRow("the epoch") << QByteArray("UTC") << QDateTime(QDate(1970, 1, 1), QTime(0, 0)) << -1LL;
    QTest::newRow("one second after") << QByteArray("UTC") << QDateTime(QDate(1970, 1, 1), QTime(0, 0, 1)) << 1LL;
}

void tst_SetTimeTarget::convertsLocalTimeToUtcMicroseconds()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, local);
    QFETCH(qint64, seconds);
    const QTimeZone timeZone(zone);
    // A zone id unknown to the system gives an invalid QTimeZone; stopping here keeps that apart
    // from a wrong conversion.
    QVERIFY(timeZone.isValid());
    const std::optional<qint64> usec = UtcMicroseconds(local.date(), local.time(), timeZone);
    // -1 is kept out of the multiplication, as a refusal must stay -1 and not become -1000000.
    QCOMPARE(usec.value_or(-1), seconds < 0 ? -1 : seconds * 1000000);
}

QTEST_APPLESS_MAIN(tst_SetTimeTarget)
#include "tst_SetTimeTarget.moc"
