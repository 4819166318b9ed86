/*
 * Checks the placement arithmetic by itself, with plain numbers and no windows or screens. Each
 * row gives a rule, the clock's top and height, the click's x, and the dialog's and screen's
 * sizes; the test copies them into a PlacementGeometry and compares what DialogPosition returns.
 * The rows sit on, just past and far past the screen's edges, where the two rules part or a limit
 * takes hold.
 */
#include "dialogs/DialogPlacement.h"

#include <QtTest>

Q_DECLARE_METATYPE(Placement)

class tst_frmMenuPlacement : public QObject {
    Q_OBJECT

private slots:
    void placesUnderTheClockOnTheScreen_data();
    void placesUnderTheClockOnTheScreen();
};

// The values in a row must follow the order of these columns. Seven of them are doubles, so two
// swapped numbers would still be accepted and merely test something else.
void tst_frmMenuPlacement::placesUnderTheClockOnTheScreen_data()
{
    QTest::addColumn<Placement>("placement");
    QTest::addColumn<double>("clockTop");
    QTest::addColumn<double>("clockHeight");
    QTest::addColumn<double>("anchorX");
    QTest::addColumn<double>("dialogWidth");
    QTest::addColumn<double>("dialogHeight");
    QTest::addColumn<double>("screenWidth");
    QTest::addColumn<double>("screenHeight");
    QTest::addColumn<QPointF>("expected");
    const auto flip = Placement::Flip;
    const auto pull = Placement::Pull;
    QTest::newRow("under the clock at the click (flip)")
        << flip << 300.0 << 600.0 << 2000.0 << 3000.0 << 2000.0 << 15360.0 << 11520.0 << QPointF(2000, 900);
    QTest::newRow("under the clock at the click (pull)")
        << pull << 300.0 << 600.0 << 2000.0 << 3000.0 << 2000.0 << 15360.0 << 11520.0 << QPointF(2000, 900);
    // The clock's bottom is at 9000, already the screen's, so flip gives 8400 - 3300 = 5100.
    QTest::newRow("past the bottom, flip stands above the clock")
        << flip << 8400.0 << 600.0 << 2000.0 << 3000.0 << 3300.0 << 15360.0 << 9000.0 << QPointF(2000, 5100);
    // Same input, but pull measures from the screen: 9000 - 3300 - 100 = 5600, which overlaps the
    // clock.
    QTest::newRow("past the bottom, pull ends 100 above it")
        << pull << 8400.0 << 600.0 << 2000.0 << 3000.0 << 3300.0 << 15360.0 << 9000.0 << QPointF(2000, 5600);
    QTest::newRow("bottom exactly on the edge stays (flip)")
        << flip << 3000.0 << 600.0 << 2000.0 << 3000.0 << 5400.0 << 15360.0 << 9000.0 << QPointF(2000, 3600);
    QTest::newRow("bottom exactly on the edge stays (pull)")
        << pull << 3000.0 << 600.0 << 2000.0 << 3000.0 << 5400.0 << 15360.0 << 9000.0 << QPointF(2000, 3600);
    // The bottom comes to 9000.0000001, an excess too small for single precision to hold. The edge
    // test must ignore it, while the returned top still carries it.
    QTest::newRow("past the edge only in double precision stays")
        << pull << 3000.0000001 << 600.0 << 2000.0 << 3000.0 << 5400.0 << 15360.0 << 9000.0
        << QPointF(2000, 3600.0000001);
    // One twip too many moves the dialog by 101, because the 100 twip gap applies as soon as the
    // edge is passed: 15360 - 3000 - 100 = 12260.
    QTest::newRow("right edge passed by one twip (flip)")
        << flip << 300.0 << 600.0 << 12361.0 << 3000.0 << 2000.0 << 15360.0 << 11520.0 << QPointF(12260, 900);
    QTest::newRow("right edge passed far (pull)")
        << pull << 300.0 << 600.0 << 15000.0 << 3000.0 << 2000.0 << 15360.0 << 11520.0 << QPointF(12260, 900);
    QTest::newRow("right edge exactly on the screen's stays")
        << flip << 300.0 << 600.0 << 12360.0 << 3000.0 << 2000.0 << 15360.0 << 11520.0 << QPointF(12360, 900);
    QTest::newRow("both edges passed (pull)")
        << pull << 8400.0 << 600.0 << 14000.0 << 3000.0 << 3300.0 << 15360.0 << 9000.0 << QPointF(12260, 5600);
    // Flip has no limit at the top: 1000 - 3300 = -2300.
    QTest::newRow("flip may leave the screen at the top")
        << flip << 1000.0 << 600.0 << 0.0 << 3000.0 << 3300.0 << 15360.0 << 2000.0 << QPointF(0, -2300);
    // Only the right edge corrects x; a negative click position passes through unchanged.
    QTest::newRow("a click left of the screen is kept")
        << flip << 300.0 << 600.0 << -500.0 << 3000.0 << 2000.0 << 15360.0 << 11520.0 << QPointF(-500, 900);
}

void tst_frmMenuPlacement::placesUnderTheClockOnTheScreen()
{
    QFETCH(Placement, placement);
    PlacementGeometry geometry;
    QFETCH(double, clockTop);
    QFETCH(double, clockHeight);
    QFETCH(double, anchorX);
    QFETCH(double, dialogWidth);
    QFETCH(double, dialogHeight);
    QFETCH(double, screenWidth);
    QFETCH(double, screenHeight);
    QFETCH(QPointF, expected);
    // Set by field name, so the order of the fields in PlacementGeometry doesn't matter here.
    geometry.clockTop = clockTop;
    geometry.clockHeight = clockHeight;
    geometry.anchorX = anchorX;
    geometry.dialogWidth = dialogWidth;
    geometry.dialogHeight = dialogHeight;
    geometry.screenWidth = screenWidth;
    geometry.screenHeight = screenHeight;
    QCOMPARE(DialogPosition(placement, geometry), expected);
}

// Runs without an application object, which is enough while the test creates no widgets.
QTEST_APPLESS_MAIN(tst_frmMenuPlacement)
#include "tst_frmMenuPlacement.moc"
