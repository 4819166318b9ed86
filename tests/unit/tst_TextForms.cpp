/*
 * Checks the conversions between numbers and decimal texts, and the time and date texts of one
 * instant. Each _data function fills a table and the test of the same name runs once per row. The
 * double conversion is followed in both directions, value to text and back, while the
 * single-precision one is checked by its text alone.
 */
#include "model/TextForms.h"

#include <QtTest>

#include <limits>

class tst_TextForms : public QObject {
    Q_OBJECT

private slots:
    void decimalInteger_data();
    void decimalInteger();
    void decimalNumber_data();
    void decimalNumber();
    void singleNumber_data();
    void singleNumber();
    void numberFromText_data();
    void numberFromText();
    void timeAndDateText_data();
    void timeAndDateText();
};

void tst_TextForms::decimalInteger_data()
{
    // Values are streamed as qint64 because Qt Test requires each item of a row to have the type
    // of its column; a plain 14 would be an int.
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << qint64(0) << "0";
    QTest::newRow("14") << qint64(14) << "14";
    QTest::newRow("negative") << qint64(-3) << "-3";
    QTest::newRow("largest 16-bit") << qint64(32767) << "32767";
}

void tst_TextForms::decimalInteger()
{
    QFETCH(qint64, value);
    QFETCH(QString, expected);
    QCOMPARE(DecimalIntegerText(value), expected);
}

void tst_TextForms::decimalNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("cyan") << 16776960.0 << "16776960";
    QTest::newRow("10") << 10.0 << "10";
    QTest::newRow("1275") << 1275.0 << "1275";
    QTest::newRow("2") << 2.0 << "2";
    QTest::newRow("1.333333") << 1.333333 << "1.333333";
    QTest::newRow("0.1") << 0.1 << "0.1";
    QTest::newRow("2.5") << 2.5 << "2.5";
    QTest::newRow("negative") << -0.25 << "-0.25";
    QTest::newRow("-0 has no sign") << -0.0 << "0";
    QTest::newRow("1e10 without exponent") << 1e10 << "10000000000";
    QTest::newRow("1e21 without exponent") << 1e21 << "1000000000000000000000";
    QTest::newRow("small without exponent") << 0.000001 << "0.000001";
    QTest::newRow("shortest of 1/3") << 1.0 / 3 << "0.3333333333333333";
}

void tst_TextForms::decimalNumber()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    const QString text = DecimalNumberText(value);
    QCOMPARE(text, expected);
    // Shortest text that reads back to the very same double.
    QCOMPARE(NumberFromText(text), std::optional<double>(value == 0 ? 0.0 : value));
}

void tst_TextForms::singleNumber_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("20 twips at 15 per pixel") << 20.0f / 15.0f << "1.333333";
    QTest::newRow("45 twips at 15 per pixel") << 45.0f / 15.0f << "3";
    QTest::newRow("position 80") << 80.0f << "80";
    QTest::newRow("position 1275.5") << 1275.5f << "1275.5";
    // The float nearest to 0.1 is about 0.100000001; seven digits hide the error that printing it
    // as a double would show.
    QTest::newRow("tenth") << 0.1f << "0.1";
    QTest::newRow("2/3") << 2.0f / 3.0f << "0.6666667";
    QTest::newRow("negative") << -1590.25f << "-1590.25";
    QTest::newRow("-0 has no sign") << -0.0f << "0";
    // 12345678 is held without loss by a float, being below 16777216, so the rounding to 12345680
    // comes from the seven digits of the text alone.
    QTest::newRow("eight digits round to seven") << 12345678.0f << "12345680";
    QTest::newRow("large without exponent") << 3e9f << "3000000000";
    QTest::newRow("small without exponent") << 1e-7f << "0.0000001";
}

void tst_TextForms::singleNumber()
{
    QFETCH(float, value);
    QFETCH(QString, expected);
    // No reading back here, unlike for doubles: seven digits do not identify every float. 12345678
    // and 12345680 share one text.
    QCOMPARE(SingleNumberText(value), expected);
}

void tst_TextForms::numberFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");
    QTest::newRow("integer") << "14" << true << 14.0;
    QTest::newRow("decimal") << "14.25" << true << 14.25;
    QTest::newRow("spaces around") << "  12 " << true << 12.0;
    QTest::newRow("tab around") << "\t12\t" << true << 12.0;
    QTest::newRow("plus") << "+5" << true << 5.0;
    QTest::newRow("minus zero") << "-0" << true << 0.0;
    QTest::newRow("trailing point") << "5." << true << 5.0;
    QTest::newRow("leading point") << ".5" << true << 0.5;
    QTest::newRow("exponent") << "1e10" << true << 1e10;
    QTest::newRow("signed exponent, capital E") << "-.5E-3" << true << -0.0005;
    // For texts that are refused the 0.0 only fills the column and is never compared.
    QTest::newRow("exponent without digits") << "1e" << false << 0.0;
    QTest::newRow("exponent alone") << "e5" << false << 0.0;
    QTest::newRow("sign alone") << "-" << false << 0.0;
    QTest::newRow("two signs") << "+-1" << false << 0.0;
    QTest::newRow("two points") << "1.2.3" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("spaces only") << "   " << false << 0.0;
    QTest::newRow("word") << "big" << false << 0.0;
    // The whole text has to be a number; a valid beginning is not enough, so this is not read as
    // 12.
    QTest::newRow("digits then word") << "12abc" << false << 0.0;
    QTest::newRow("space inside") << "1 2" << false << 0.0;
    QTest::newRow("hexadecimal") << "0x10" << false << 0.0;
    QTest::newRow("comma decimal point") << "1,5" << false << 0.0;
    QTest::newRow("thousands separated") << "1,000" << false << 0.0;
    QTest::newRow("thousands separated with a fraction") << "12,345.5" << false << 0.0;
    // Digits outside 0 to 9 do not count, even though Unicode classes these as digits too.
    QTest::newRow("fullwidth digits") << "１４" << false << 0.0;
    QTest::newRow("lone point") << "." << false << 0.0;
    QTest::newRow("nan") << "nan" << false << 0.0;
    QTest::newRow("inf") << "inf" << false << 0.0;
    // The form is valid but the value passes the largest double, about 1.8e308, so it is refused
    // and no infinity is handed on.
    QTest::newRow("overflows a double") << "1e400" << false << 0.0;
}

void tst_TextForms::numberFromText()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(double, value);
    const auto number = NumberFromText(text);
    QCOMPARE(number.has_value(), isNumber);
    // The value may be read only when there is one; dereferencing an empty optional is undefined.
    if (isNumber)
        QCOMPARE(*number, value);
}

// The time and the date text of one instant.
void tst_TextForms::timeAndDateText_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("date");
    QTest::newRow("midnight") << QDateTime(QDate(1997, 7, 8), QTime(0, 0)) << "00:00:00" << "1997-07-08";
    // Rounding the 999 ms up would carry through to 2000-01-01 00:00:00, changing both texts.
    QTest::newRow("the last second of a year, its milliseconds dropped")
        << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999)) << "23:59:59" << "1999-12-31";
    QTest::newRow("afternoon in 24 hours") << QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9)) << "13:05:09"
                                           << "2024-02-29";
    QTest::newRow("a year of three digits in four") << QDateTime(QDate(999, 1, 2), QTime(9, 8, 7)) << "09:08:07"
                                                    << "0999-01-02";
}

void tst_TextForms::timeAndDateText()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, time);
    QFETCH(QString, date);
    QCOMPARE(TimeText(now), time);
    QCOMPARE(DateText(now), date);
}

QTEST_APPLESS_MAIN(tst_TextForms)
#include "tst_TextForms.moc"
