/*
 * Checks the cutting of time and date texts into fields, the building of such texts from fields,
 * and the reading of a field as a 16-bit number. Cutting goes by position and doesn't look at what
 * the characters are, so odd texts give odd fields rather than an error; it is FieldValue that
 * turns down what is no number.
 */
#include "model/ClockSetFields.h"
#include "model/TextForms.h"

#include <QtTest>

class tst_ClockSetFields : public QObject {
    Q_OBJECT

private slots:
    void cutsTheTimeText_data();
    void cutsTheTimeText();
    void cutsTheDateText_data();
    void cutsTheDateText();
    void buildsTheTexts();
    void readsFieldValues_data();
    void readsFieldValues();
};

void tst_ClockSetFields::cutsTheTimeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");
    QTest::addColumn<QString>("second");
    QTest::newRow("hh:mm:ss") << "09:05:07" << "09" << "05" << "07";
    // The second is the last two characters, wherever they stand.
    QTest::newRow("longer") << "09:05:07.5" << "09" << "05" << ".5";
    // The hour is the first two characters and the minute the fourth and fifth, of which there are
    // none here. The last two, ":5", overlap the hour.
    QTest::newRow("short") << "9:5" << "9:" << "" << ":5";
    // With a single character, hour and second are both that character.
    QTest::newRow("one character") << "9" << "9" << "" << "9";
    QTest::newRow("empty") << "" << "" << "" << "";
}

void tst_ClockSetFields::cutsTheTimeText()
{
    QFETCH(QString, text);
    const TimeFields fields = CutTimeText(text);
    // QTEST compares with the value in the data column of that name, so no QFETCH is needed for
    // it.
    QTEST(fields.hour, "hour");
    QTEST(fields.minute, "minute");
    QTEST(fields.second, "second");
}

void tst_ClockSetFields::cutsTheDateText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("day");
    QTest::newRow("yyyy-mm-dd") << "1997-07-07" << "1997" << "07" << "07";
    // Year, month and day are characters 1 to 4, 6 to 7 and the last two, so a longer year shifts
    // the month to "-0" but leaves the day whole.
    QTest::newRow("five-digit year") << "12345-07-07" << "1234" << "-0" << "07";
    QTest::newRow("short") << "97-7" << "97-7" << "" << "-7";
    QTest::newRow("empty") << "" << "" << "" << "";
}

void tst_ClockSetFields::cutsTheDateText()
{
    QFETCH(QString, text);
    const DateFields fields = CutDateText(text);
    QTEST(fields.year, "year");
    QTEST(fields.month, "month");
    QTEST(fields.day, "day");
}

void tst_ClockSetFields::buildsTheTexts()
{
    QCOMPARE(BuildTimeText(QStringLiteral("09"), QStringLiteral("05"), QStringLiteral("00")),
             QStringLiteral("09:05:00"));
    // Dates are built with slashes, though the texts cut above have dashes; the positions are the
    // same.
    QCOMPARE(BuildDateText(QStringLiteral("1997"), QStringLiteral("07"), QStringLiteral("07")),
             QStringLiteral("1997/07/07"));
    QCOMPARE(TwoDigitText(7), QStringLiteral("07"));
    QCOMPARE(TwoDigitText(23), QStringLiteral("23"));
}

void tst_ClockSetFields::readsFieldValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value"); // -1: no value
    QTest::newRow("leading zero") << "07" << 7;
    QTest::newRow("year") << "1997" << 1997;
    QTest::newRow("half to even") << "2.5" << 2;
    // The largest qint16 is 32767, so 40000 gives no value instead of wrapping round.
    QTest::newRow("beyond 16 bits") << "40000" << -1;
    QTest::newRow("letters") << "ab" << -1;
    QTest::newRow("empty") << "" << -1;
}

void tst_ClockSetFields::readsFieldValues()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    const std::optional<qint16> read = FieldValue(text);
    QCOMPARE(read ? int(*read) : -1, value);
}

QTEST_APPLESS_MAIN(tst_ClockSetFields)
#include "tst_ClockSetFields.moc"
