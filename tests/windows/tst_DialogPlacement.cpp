/*
 * Checks where dialogs open relative to the clock, and where the chooser opens relative to its
 * owner, as pure arithmetic on twips. Each table row gives the measures and the expected top left
 * corner; the test slot copies them into a geometry struct and compares what DialogPosition or
 * ChooserPosition returns. Both start from a preferred place and leave it only when the right or
 * bottom edge passes that of the given screen, each direction on its own. They differ in the
 * correction: a dialog is set from the screen's edge or the clock's top, the chooser steps back by
 * a fixed amount.
 */
#include "dialogs/DialogPlacement.h"

#include <QtTest>

// Lets QTest store a Placement in a data column and hand it back through QFETCH; the macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(Placement)

namespace {

// Monitors in twips at 15 twips per pixel, named by where they stand.
const QRectF Primary(0, 0, 15360, 11520);             // 1024 x 768
// QRectF's right and bottom are the origin plus the size, without QRect's minus one, so the edges
// that count are 38400 and 12000 here, 23520 for the bottom of Below and 0 for the right of
// LeftOfPrimary.
const QRectF RightOfWide(19200, 0, 19200, 12000);     // 1280 x 800 right of another one
const QRectF Below(0, 12000, 15360, 11520);           // under a 1280 x 800 one
const QRectF LeftOfPrimary(-19200, 0, 19200, 12000);  // the primary is not the leftmost
const QRectF SmallBeside(19200, 0, 15360, 11520);     // 1024 x 768 beside a larger one

} // namespace

class tst_DialogPlacement : public QObject {
    Q_OBJECT

private slots:
    void placesUnderTheClockOnTheScreen_data();
    void placesUnderTheClockOnTheScreen();
    void placesTheChooserBesideItsOwner_data();
    void placesTheChooserBesideItsOwner();
};

void tst_DialogPlacement::placesUnderTheClockOnTheScreen_data()
{
    QTest::addColumn<Placement>("placement");
    // A row's values must have exactly the column's type, in column order. That is why whole
    // numbers below are written 300.0: a plain 300 would be an int, which QTest rejects when the
    // tests run.
    QTest::addColumn<double>("clockTop");
    QTest::addColumn<double>("clockHeight");
    QTest::addColumn<double>("anchorX");
    QTest::addColumn<double>("dialogWidth");
    QTest::addColumn<double>("dialogHeight");
    QTest::addColumn<QRectF>("screen");
    QTest::addColumn<QPointF>("expected");
    const auto flip = Placement::Flip;
    const auto pull = Placement::Pull;
    const QRectF short9000(0, 0, 15360, 9000);
    QTest::newRow("under the clock at the click (flip)")
        << flip << 300.0 << 600.0 << 2000.0 << 3000.0 << 2000.0 << Primary << QPointF(2000, 900);
    QTest::newRow("under the clock at the click (pull)")
        << pull << 300.0 << 600.0 << 2000.0 << 3000.0 << 2000.0 << Primary << QPointF(2000, 900);
    // Under the clock the dialog would end at 8400 + 600 + 3300 = 12300, past 9000. Flip puts its
    // bottom on the clock's top, 8400 - 3300 = 5100; pull, in the next row, measures from the
    // screen instead, 9000 - 3300 - 100 = 5600.
    QTest::newRow("past the bottom, flip stands above the clock")
        << flip << 8400.0 << 600.0 << 2000.0 << 3000.0 << 3300.0 << short9000 << QPointF(2000, 5100);
    QTest::newRow("past the bottom, pull ends 100 above it")
        << pull << 8400.0 << 600.0 << 2000.0 << 3000.0 << 3300.0 << short9000 << QPointF(2000, 5600);
    QTest::newRow("bottom exactly on the edge stays (flip)")
        << flip << 3000.0 << 600.0 << 2000.0 << 3000.0 << 5400.0 << short9000 << QPointF(2000, 3600);
    QTest::newRow("bottom exactly on the edge stays (pull)")
        << pull << 3000.0 << 600.0 << 2000.0 << 3000.0 << 5400.0 << short9000 << QPointF(2000, 3600);
    // The bottom comes to 9000.0000001, which is 9000 in single precision. A comparison in double
    // would find it past the edge and pull the dialog up to 3500.
    QTest::newRow("past the edge only in double precision stays")
        << pull << 3000.0000001 << 600.0 << 2000.0 << 3000.0 << 5400.0 << short9000 << QPointF(2000, 3600.0000001);
    // 12361 + 3000 is one more than 15360, and the left edge becomes 15360 - 3000 - 100 = 12260.
    // One twip too many thus moves the dialog by 101, whichever placement is used.
    QTest::newRow("right edge passed by one twip (flip)")
        << flip << 300.0 << 600.0 << 12361.0 << 3000.0 << 2000.0 << Primary << QPointF(12260, 900);
    QTest::newRow("right edge passed far (pull)")
        << pull << 300.0 << 600.0 << 15000.0 << 3000.0 << 2000.0 << Primary << QPointF(12260, 900);
    QTest::newRow("right edge exactly on the screen's stays")
        << flip << 300.0 << 600.0 << 12360.0 << 3000.0 << 2000.0 << Primary << QPointF(12360, 900);
    QTest::newRow("both edges passed (pull)")
        << pull << 8400.0 << 600.0 << 14000.0 << 3000.0 << 3300.0 << short9000 << QPointF(12260, 5600);
    // 1000 - 3300 gives -2300, and flip does not hold the result to the screen's top.
    QTest::newRow("flip may leave the screen at the top")
        << flip << 1000.0 << 600.0 << 0.0 << 3000.0 << 3300.0 << QRectF(0, 0, 15360, 2000) << QPointF(0, -2300);
    QTest::newRow("a click left of the screen is kept")
        << flip << 300.0 << 600.0 << -500.0 << 3000.0 << 2000.0 << Primary << QPointF(-500, 900);

    // On a monitor that does not start at the origin, its own edges count.
    QTest::newRow("right monitor: fits under the clock, right of the primary's edge")
        << pull << 1500.0 << 1200.0 << 27000.0 << 3000.0 << 2000.0 << RightOfWide << QPointF(27000, 2700);
    QTest::newRow("right monitor: past its right edge, 100 inside it")
        << flip << 1500.0 << 1200.0 << 37000.0 << 3000.0 << 2000.0 << RightOfWide << QPointF(35300, 2700);
    QTest::newRow("right monitor: right edge exactly on its edge stays")
        << flip << 1500.0 << 1200.0 << 35400.0 << 3000.0 << 2000.0 << RightOfWide << QPointF(35400, 2700);
    QTest::newRow("right monitor: past its bottom, pull")
        << pull << 11000.0 << 600.0 << 27000.0 << 3000.0 << 3300.0 << RightOfWide << QPointF(27000, 8600);
    QTest::newRow("right monitor: past its bottom, flip")
        << flip << 11000.0 << 600.0 << 27000.0 << 3000.0 << 3300.0 << RightOfWide << QPointF(27000, 7700);
    QTest::newRow("lower monitor: below the upper one's bottom, still fits")
        << flip << 13000.0 << 600.0 << 2000.0 << 3000.0 << 3300.0 << Below << QPointF(2000, 13600);
    QTest::newRow("lower monitor: past its own bottom, pull")
        << pull << 20000.0 << 600.0 << 2000.0 << 3000.0 << 3300.0 << Below << QPointF(2000, 20120);
    // The bottom at 11600 passes this monitor's 11520 but not the 12000 of a larger neighbour, so
    // the row fails if the wrong monitor's height is used.
    QTest::newRow("smaller monitor beside a larger one: its lower bottom counts")
        << pull << 9000.0 << 600.0 << 25000.0 << 3000.0 << 2000.0 << SmallBeside << QPointF(25000, 9420);
    QTest::newRow("left of the primary: right edge exactly at 0 stays")
        << pull << 1500.0 << 600.0 << -3000.0 << 3000.0 << 2000.0 << LeftOfPrimary << QPointF(-3000, 2100);
    // The right edge would be at 1000, past 0, so the left one goes to 0 - 3000 - 100; a negative
    // position is an ordinary result here.
    QTest::newRow("left of the primary: past its right edge at 0")
        << pull << 1500.0 << 600.0 << -2000.0 << 3000.0 << 2000.0 << LeftOfPrimary << QPointF(-3100, 2100);
}

void tst_DialogPlacement::placesUnderTheClockOnTheScreen()
{
    QFETCH(Placement, placement);
    PlacementGeometry geometry;
    QFETCH(double, clockTop);
    QFETCH(double, clockHeight);
    QFETCH(double, anchorX);
    QFETCH(double, dialogWidth);
    QFETCH(double, dialogHeight);
    QFETCH(QRectF, screen);
    QFETCH(QPointF, expected);
    geometry.clockTop = clockTop;
    geometry.clockHeight = clockHeight;
    geometry.anchorX = anchorX;
    geometry.dialogWidth = dialogWidth;
    geometry.dialogHeight = dialogHeight;
    geometry.screen = screen;
    QCOMPARE(DialogPosition(placement, geometry), expected);
}

// The chooser's outer size is 5325 x 3690 twips in every row.
void tst_DialogPlacement::placesTheChooserBesideItsOwner_data()
{
    QTest::addColumn<QPointF>("owner");
    QTest::addColumn<QRectF>("screen");
    QTest::addColumn<QPointF>("expected");
    QTest::newRow("fits") << QPointF(1500, 1500) << Primary << QPointF(2500, 2500);
    // The chooser starts 1000 right of and below its owner: 10035 + 5325 = 15360 and 7830 + 3690 =
    // 11520, both just on the edge.
    QTest::newRow("edges exactly on the screen's stay")
        << QPointF(9035, 6830) << Primary << QPointF(10035, 7830);
    QTest::newRow("past the edges only in double precision stays")
        << QPointF(9035.0000001, 6830.0000001) << Primary << QPointF(10035.0000001, 7830.0000001);
    // One twip past each edge, the chooser goes back by 2000 across and 2300 up from its first
    // place, 10036 to 8036 and 7831 to 5531. The step is fixed, not measured from the screen's
    // edge.
    QTest::newRow("past the bottom and the right, moved once each")
        << QPointF(9036, 6831) << Primary << QPointF(8036, 5531);
    QTest::newRow("right monitor: fits right of the primary's edge")
        << QPointF(25000, 3000) << RightOfWide << QPointF(26000, 4000);
    QTest::newRow("right monitor: past its right edge")
        << QPointF(33000, 3000) << RightOfWide << QPointF(32000, 4000);
    QTest::newRow("lower monitor: below the upper one's bottom, still fits")
        << QPointF(1500, 13000) << Below << QPointF(2500, 14000);
    QTest::newRow("lower monitor: past its own bottom")
        << QPointF(1500, 19000) << Below << QPointF(2500, 17700);
    QTest::newRow("left of the primary: past its right edge at 0")
        << QPointF(-5000, 1500) << LeftOfPrimary << QPointF(-6000, 2500);
}

void tst_DialogPlacement::placesTheChooserBesideItsOwner()
{
    QFETCH(QPointF, owner);
    QFETCH(QRectF, screen);
    QFETCH(QPointF, expected);
    ChooserGeometry geometry;
    geometry.ownerLeft = owner.x();
    geometry.ownerTop = owner.y();
    geometry.chooserWidth = 5325;
    geometry.chooserHeight = 3690;
    geometry.screen = screen;
    QCOMPARE(ChooserPosition(geometry), expected);
}

// Runs without an application object, so tests added here cannot use widgets or screens.
QTEST_APPLESS_MAIN(tst_DialogPlacement)
#include "tst_DialogPlacement.moc"
