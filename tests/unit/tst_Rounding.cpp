/*
 * Checks the number conversions: rounding with halves to the even neighbour, narrowing to 16 bits,
 * twips to pixels, a number to a 24-bit colour, and seconds to minutes. The rows sit at the edges,
 * where a plain cast would give another result or, for NaN and values out of range, be undefined.
 */
#include "model/Rounding.h"

#include <QtTest>

#include <climits>
#include <cmath>
#include <limits>

class tst_Rounding : public QObject {
    Q_OBJECT

private slots:
    void halvesGoToEven_data();
    void halvesGoToEven();
    void int16Range_data();
    void int16Range();
    void pixelsFromTwips_data();
    void pixelsFromTwips();
    void colorForControl_data();
    void colorForControl();
    void minuteRoundsDown_data();
    void minuteRoundsDown();
};

void tst_Rounding::halvesGoToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("14.25") << 14.25 << 14;
    // 2.5 goes down to 2 and 3.5 up to 4; rounding halves away from zero would give 3 for the
    // first.
    QTest::newRow("2.5") << 2.5 << 2;
    QTest::newRow("3.5") << 3.5 << 4;
    QTest::newRow("10.5") << 10.5 << 10;
    QTest::newRow("11.5") << 11.5 << 12;
    QTest::newRow("0.5") << 0.5 << 0;
    QTest::newRow("-2.5") << -2.5 << -2;
    QTest::newRow("-3.5") << -3.5 << -4;
    // Just above the half there is no tie, so the nearer number 3 is taken, even or not.
    QTest::newRow("2.5000001") << 2.5000001 << 3;
    // The product is 19.999995, which a cast would cut to 19.
    QTest::newRow("20/15 * 15") << 1.333333 * 15 << 20;
}

void tst_Rounding::halvesGoToEven()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(RoundHalfEven(value), double(expected));
    // Every value in these rows fits 16 bits, so ToInt16 must hold a value and round the same way.
    QCOMPARE(ToInt16(value), std::optional<qint16>(qint16(expected)));
}

void tst_Rounding::pixelsFromTwips_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::addColumn<double>("twips");
    QTest::addColumn<double>("perPixel");
    QTest::addColumn<int>("pixels");
    // 80 / 15 is 5.33 and gives 5; at 12 twips per pixel, 80 / 12 is 6.67 and gives 7.
    QTest::newRow("80 at 96 DPI") << 80.0 << 15.0 << 5;
    QTest::newRow("80 at 120 DPI") << 80.0 << 12.0 << 7;
    QTest::newRow("97.5: half of row 6 goes to 6") << 97.5 << 15.0 << 6;
    QTest::newRow("112.5: half of row 7 goes to 8") << 112.5 << 15.0 << 8;
    QTest::newRow("-37.5 goes to -2") << -37.5 << 15.0 << -2;
    QTest::newRow("54 at 120 DPI: 4.5 goes to 4") << 54.0 << 12.0 << 4;
    // Huge values are held at half the int range, so the sum of two such results still fits an
    // int.
    QTest::newRow("far beyond int") << 1e300 << 15.0 << INT_MAX / 2;
    QTest::newRow("far below int") << -1e300 << 15.0 << INT_MIN / 2;
    QTest::newRow("infinite") << inf << 15.0 << INT_MAX / 2;
    // NaN compares false with any limit, so clamping by comparisons alone would not catch it.
    QTest::newRow("not a number") << nan << 15.0 << 0;
}

void tst_Rounding::pixelsFromTwips()
{
    QFETCH(double, twips);
    QFETCH(double, perPixel);
    QFETCH(int, pixels);
    QCOMPARE(PixelsFromTwips(twips, perPixel), pixels);
}

void tst_Rounding::int16Range_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<int>("clamped");
    QTest::newRow("largest") << 32767.4 << true << 32767;
    // The range is judged after rounding: the tie goes to the even 32768, one too many, while
    // 32767.4 rounds down and fits.
    QTest::newRow("rounds past largest") << 32767.5 << false << 32767;
    // Here the tie goes to the even -32768, which still fits, though the value itself lies below
    // the range.
    QTest::newRow("smallest, half to even") << -32768.5 << true << -32768;
    QTest::newRow("below smallest") << -32768.6 << false << -32768;
    QTest::newRow("70000") << 70000.0 << false << 32767;
    QTest::newRow("1e10") << 1e10 << false << 32767;
    QTest::newRow("-1e300") << -1e300 << false << -32768;
    QTest::newRow("infinity") << inf << false << 32767;
    QTest::newRow("NaN") << nan << false << 0;
    QTest::newRow("-0") << -0.0 << true << 0;
}

void tst_Rounding::int16Range()
{
    QFETCH(double, value);
    QFETCH(bool, fits);
    QFETCH(int, clamped);
    // The two differ outside the range: ToInt16 gives no value, ToInt16Clamped the nearest limit,
    // or 0 for NaN.
    QCOMPARE(ToInt16(value).has_value(), fits);
    QCOMPARE(ToInt16Clamped(value), qint16(clamped));
}

void tst_Rounding::colorForControl_data()
{
    QTest::addColumn<double>("color");
    QTest::addColumn<quint32>("expected");
    QTest::newRow("cyan without loss") << 16776960.0 << quint32(0xFFFF00);
    QTest::newRow("teal") << 8421376.0 << quint32(0x808000);
    QTest::newRow("white") << 16777215.0 << quint32(0xFFFFFF);
    QTest::newRow("black") << 0.0 << quint32(0);
    QTest::newRow("fraction rounds") << 10.5 << quint32(10);
    QTest::newRow("beyond 24 bits held") << 1e10 << quint32(0xFFFFFF);
    // As a double this is the positive number 2147483653, so it is held at white; the low bits are
    // not picked out.
    QTest::newRow("system colour bit held") << double(0x80000005u) << quint32(0xFFFFFF);
    QTest::newRow("negative held") << -5.0 << quint32(0);
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << quint32(0);
}

void tst_Rounding::colorForControl()
{
    QFETCH(double, color);
    QFETCH(quint32, expected);
    QCOMPARE(ColorToRgbValue(color), expected);
}

// The minute a second lies in, also before 1970, where plain division
// would round towards zero.
void tst_Rounding::minuteRoundsDown_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<qint64>("minute");
    QTest::newRow("the epoch") << qint64(0) << qint64(0);
    QTest::newRow("its last second") << qint64(59) << qint64(0);
    QTest::newRow("the next minute") << qint64(60) << qint64(1);
    // -1 / 60 is 0 in C++, which would put this second in the minute after the epoch.
    QTest::newRow("a second before the epoch") << qint64(-1) << qint64(-1);
    // -60 is the first second of minute -1, so an exact multiple must not be moved down once more;
    // -61 already belongs to minute -2.
    QTest::newRow("a minute before") << qint64(-60) << qint64(-1);
    QTest::newRow("a second more") << qint64(-61) << qint64(-2);
}

void tst_Rounding::minuteRoundsDown()
{
    QFETCH(qint64, seconds);
    QFETCH(qint64, minute);
    QCOMPARE(MinuteOf(seconds), minute);
}

QTEST_APPLESS_MAIN(tst_Rounding)
#include "tst_Rounding.moc"
