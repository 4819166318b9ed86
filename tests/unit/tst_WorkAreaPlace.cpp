/*
 * Checks where a window is moved when no work area shows any part of it, and that it is otherwise
 * left alone. An empty result means the window stays; a point is its new top left corner.
 */
#include "model/WorkAreaPlace.h"

#include <QtTest>

class tst_WorkAreaPlace : public QObject {
    Q_OBJECT

private slots:
    void aWindowNoWorkAreaShowsMovesWhollyIntoTheNearest_data();
    void aWindowNoWorkAreaShowsMovesWhollyIntoTheNearest();
};

using Place = std::optional<QPoint>;
Q_DECLARE_METATYPE(Place)

// A 1024 x 768 screen with a 40-pixel panel along its top, and beside it a
// second monitor without one.
const QRect BelowTopPanel(0, 40, 1024, 728);
const QRect RightMonitor(1024, 0, 1280, 800);

void tst_WorkAreaPlace::aWindowNoWorkAreaShowsMovesWhollyIntoTheNearest_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QList<QRect>>("workAreas");
    QTest::addColumn<Place>("expected");
    const QList<QRect> one{BelowTopPanel};
    const QList<QRect> two{BelowTopPanel, RightMonitor};
    // The first start's default place, wholly behind the panel.
    QTest::newRow("behind the top panel") << QRect(5, 5, 161, 24) << one << Place(QPoint(5, 40));
    // The window covers rows 17 to 40, and row 40 is the first of the work area.
    QTest::newRow("one pixel row below the panel stays") << QRect(5, 17, 161, 24) << one << Place();
    QTest::newRow("wholly inside stays") << QRect(300, 200, 161, 24) << one << Place();
    // The right edge is brought in as well: 1024 - 161 = 863.
    QTest::newRow("behind the panel, past the right edge") << QRect(1000, 0, 161, 24) << one << Place(QPoint(863, 40));
    // Columns 1000 to 1160 reach past 1024, so the second monitor shows a part.
    QTest::newRow("partly on a monitor without a panel stays") << QRect(1000, 0, 161, 24) << two << Place();
    // At 1500 x 900 it cannot fit into 1024 x 728, so the top left corner takes precedence.
    QTest::newRow("larger than the work area keeps its corner inside")
        << QRect(-2000, 0, 1500, 900) << one << Place(QPoint(0, 40));
    QTest::newRow("no work area known") << QRect(5, 5, 161, 24) << QList<QRect>() << Place();
}

void tst_WorkAreaPlace::aWindowNoWorkAreaShowsMovesWhollyIntoTheNearest()
{
    QFETCH(QRect, window);
    QFETCH(QList<QRect>, workAreas);
    QFETCH(Place, expected);
    QCOMPARE(PlaceInWorkArea(window, workAreas), expected);
}

QTEST_APPLESS_MAIN(tst_WorkAreaPlace)
#include "tst_WorkAreaPlace.moc"
