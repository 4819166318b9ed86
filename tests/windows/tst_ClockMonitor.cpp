/*
 * Checks which screen is taken as the clock window's: the one under the largest part of it, or the
 * first in the list, the primary, when none is under it. A table of pixel rectangles goes straight
 * to MonitorHolding, so the choice is tested without a window. A second test places a clock in
 * twips and expects ClockMonitor to give the monitor in twips too.
 */
#include "ui/ClockMonitor.h"

#include "tests/support/ClockWorld.h"

#include <QtTest>

namespace {

// Screens in pixels, 1280 x 800 unless named otherwise.
const QRect Left(0, 0, 1280, 800);
const QRect Right(1280, 0, 1280, 800);
const QRect Upper(0, 0, 1280, 800);
const QRect Lower(0, 800, 1280, 800);
const QRect LeftOfOrigin(-1280, 0, 1280, 800);
const QRect Small(1280, 0, 1024, 600); // top-aligned with its neighbour

// The clock window at its design size of 2235 x 1200 twips.
QRect Clock(int left, int top)
{
    return {left, top, 149, 80};
}

} // namespace

class tst_ClockMonitor : public QObject {
    Q_OBJECT

private slots:
    void holdsTheLargestPart_data();
    void holdsTheLargestPart();
    void followsTheClockWindow();
};

void tst_ClockMonitor::holdsTheLargestPart_data()
{
    QTest::addColumn<QList<QRect>>("screens"); // the primary first
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("one screen") << QList<QRect>{Left} << Clock(80, 80) << Left;
    QTest::newRow("side by side, on the right one") << QList<QRect>{Left, Right} << Clock(1800, 100) << Right;
    // The window is 149 wide, so 80 columns lie left of 1280 and 69 right of it; ten pixels
    // further, in the next row, it is 70 against 79.
    QTest::newRow("across the boundary, more on the left") << QList<QRect>{Left, Right} << Clock(1200, 100) << Left;
    QTest::newRow("across the boundary, more on the right")
        << QList<QRect>{Left, Right} << Clock(1210, 100) << Right;
    // Each screen has 50 columns of the window. The primary is the right-hand one here, which
    // tells "first in the list" from "leftmost".
    QTest::newRow("half and half goes to the primary")
        << QList<QRect>{Right, Left} << QRect(1230, 100, 100, 80) << Right;
    QTest::newRow("one above the other, on the lower one")
        << QList<QRect>{Upper, Lower} << Clock(100, 1000) << Lower;
    QTest::newRow("across a horizontal boundary, more below")
        << QList<QRect>{Upper, Lower} << Clock(100, 770) << Lower;
    QTest::newRow("primary not the leftmost, on the left one")
        << QList<QRect>{Left, LeftOfOrigin} << Clock(-700, 100) << LeftOfOrigin;
    QTest::newRow("smaller screen beside a larger one") << QList<QRect>{Left, Small} << Clock(1700, 450) << Small;
    QTest::newRow("below the smaller screen lies on none: the primary")
        << QList<QRect>{Left, Small} << Clock(1700, 650) << Left;
    QTest::newRow("off every screen: the primary") << QList<QRect>{Left, Right} << Clock(3000, 3000) << Left;
    QTest::newRow("partly past the right screen's edge stays with it")
        << QList<QRect>{Left, Right} << Clock(2500, 100) << Right;
    QTest::newRow("no window: the primary") << QList<QRect>{Right, Left} << QRect() << Right;
    QTest::newRow("no screen") << QList<QRect>{} << Clock(80, 80) << QRect();
}

void tst_ClockMonitor::holdsTheLargestPart()
{
    QFETCH(QList<QRect>, screens);
    QFETCH(QRect, window);
    QFETCH(QRect, expected);
    QCOMPARE(MonitorHolding(screens, window), expected);
}

// The clock window's place decides, read at each call, and the monitor comes
// in twips; without a clock window, the primary.
void tst_ClockMonitor::followsTheClockWindow()
{
    ClockWorld world({}, 15, {Left, Right});
    world.clock->SetWindowLeft(27000);
    world.clock->SetWindowTop(1500);
    // At 15 twips per pixel the clock stands at pixel 1800, 100, and the 1280 x 800 of Right
    // become 19200 x 12000.
    QCOMPARE(ClockMonitor(world.context), QRectF(19200, 0, 19200, 12000));
    world.clock->SetWindowLeft(3000);
    QCOMPARE(ClockMonitor(world.context), QRectF(0, 0, 19200, 12000));
    // Back on the right screen first, so that the primary expected below can come only from the
    // missing clock, not from its last place.
    world.clock->SetWindowLeft(27000);
    world.clock.reset();
    QCOMPARE(ClockMonitor(world.context), QRectF(0, 0, 19200, 12000));
}

QTEST_MAIN(tst_ClockMonitor)
#include "tst_ClockMonitor.moc"
