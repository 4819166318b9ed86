#include "tests/support/ClockWorld.h"

#include <QWindow>
#include <QtTest>

// Where the clock stands: a stored place that no screen shows is given up
// for the default one, and a place the window manager chose is taken over
// as the clock's own, for its copy and the saved position.
class tst_frmChronelPosition : public QObject {
    Q_OBJECT

private slots:
    void startsWhereAScreenShowsIt_data();
    void startsWhereAScreenShowsIt();
    void takesThePlaceTheWindowManagerChose_data();
    void takesThePlaceTheWindowManagerChose();
    void keepsToAScreenWhenTheScreensChange_data();
    void keepsToAScreenWhenTheScreensChange();
    void goesBackToItsMonitorWhenItReturns();
};

namespace {

const QRect OneScreen(0, 0, 1024, 768);
const QRect RightOfIt(1024, 0, 800, 600);

// Moves the native window as a window manager does, behind the program's
// back, and waits until the toolkit has reported it.
void MoveByWindowManager(frmChronel& clock, const QPoint& to)
{
    clock.windowHandle()->setPosition(to);
    QTRY_COMPARE(clock.pos(), to);
}

} // namespace

void tst_frmChronelPosition::startsWhereAScreenShowsIt_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QPoint>("placed"); // pixels
    const QList<QRect> one{OneScreen};
    const QList<QRect> two{OneScreen, RightOfIt};
    QTest::newRow("the default place") << "80" << "80" << one << QPoint(5, 5);
    QTest::newRow("partly off the right edge") << "15000" << "80" << one << QPoint(1000, 5);
    QTest::newRow("partly above the top edge") << "80" << "-150" << one << QPoint(5, -10);
    QTest::newRow("wholly right of the screen") << "15360" << "80" << one << QPoint(5, 5);
    QTest::newRow("wholly left of the screen") << "-4500" << "80" << one << QPoint(5, 5);
    QTest::newRow("wholly below the screen") << "80" << "11520" << one << QPoint(5, 5);
    QTest::newRow("wholly above the screen") << "80" << "-1500" << one << QPoint(5, 5);
    QTest::newRow("on the second screen") << "16000" << "80" << two << QPoint(1067, 5);
    QTest::newRow("below the second, smaller screen") << "16000" << "9000" << two << QPoint(5, 5);
}

void tst_frmChronelPosition::startsWhereAScreenShowsIt()
{
    QFETCH(QString, left);
    QFETCH(QString, top);
    QFETCH(QList<QRect>, screens);
    QFETCH(QPoint, placed);
    ClockWorld world({{QStringLiteral("Start/Left"), left}, {QStringLiteral("Start/Top"), top}}, 15, screens);
    QCOMPARE(world.clock->pos(), placed);
    // The copy is taken there, and the closing save keeps that place.
    QCOMPARE(world.platform.desktopCopies.value(0).topLeft(), placed);
    world.clock->close();
    const bool moved = placed == QPoint(5, 5);
    QCOMPARE(world.platform.store.values.value(QStringLiteral("Start/Left")), moved ? QStringLiteral("80") : left);
    QCOMPARE(world.platform.store.values.value(QStringLiteral("Start/Top")), moved ? QStringLiteral("80") : top);
}

void tst_frmChronelPosition::takesThePlaceTheWindowManagerChose_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QPoint>("movedTo"); // pixels
    QTest::addColumn<QString>("savedLeft");
    QTest::addColumn<QString>("savedTop");
    QTest::newRow("both edges") << "80" << "80" << QPoint(300, 200) << "4500" << "3000";
    // 77.5 twips still round to pixel 5: the stored fraction stays.
    QTest::newRow("down only: left keeps its fraction") << "77.5" << "80" << QPoint(5, 200) << "77.5" << "3000";
    QTest::newRow("kept on the screen, leftwards") << "15000" << "97.5" << QPoint(700, 6) << "10500" << "97.5";
}

void tst_frmChronelPosition::takesThePlaceTheWindowManagerChose()
{
    QFETCH(QString, left);
    QFETCH(QString, top);
    QFETCH(QPoint, movedTo);
    QFETCH(QString, savedLeft);
    QFETCH(QString, savedTop);
    ClockWorld world({{QStringLiteral("Start/Left"), left}, {QStringLiteral("Start/Top"), top}});
    world.platform.desktopCopies.clear();
    MoveByWindowManager(*world.clock, movedTo);

    // The copy is taken again where the window now stands, once.
    QTRY_COMPARE(world.platform.desktopCopies, (QList<QRect>{QRect(movedTo, QSize(1024, 768))}));
    QCOMPARE(world.clock->WindowLeft(), savedLeft.toDouble());
    QCOMPARE(world.clock->WindowTop(), savedTop.toDouble());
    QCOMPARE(world.clock->pos(), movedTo);
    world.clock->close();
    QCOMPARE(world.platform.store.values.value(QStringLiteral("Start/Left")), savedLeft);
    QCOMPARE(world.platform.store.values.value(QStringLiteral("Start/Top")), savedTop);
}

// A monitor taken away while the clock runs: a clock it held goes to the
// default place on the primary, copies the desktop there and saves that
// place; a clock on another monitor stays where it is.
void tst_frmChronelPosition::keepsToAScreenWhenTheScreensChange_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QList<QRect>>("before");
    QTest::addColumn<QList<QRect>>("after");
    QTest::addColumn<QPoint>("placed"); // pixels
    QTest::addColumn<QString>("savedLeft");
    const QList<QRect> one{OneScreen};
    const QList<QRect> two{OneScreen, RightOfIt};
    const QRect primaryRightOfIt(1024, 0, 1024, 768);
    // The clock's own place stays its own while its monitor is gone.
    QTest::newRow("its monitor taken away") << "16000" << two << one << QPoint(5, 5) << "16000";
    QTest::newRow("another monitor taken away") << "1500" << two << one << QPoint(100, 5) << "1500";
    QTest::newRow("its monitor taken away, the primary not the leftmost")
        << "1500" << QList<QRect>{primaryRightOfIt, OneScreen} << QList<QRect>{primaryRightOfIt} << QPoint(1029, 5)
        << "1500";
}

void tst_frmChronelPosition::keepsToAScreenWhenTheScreensChange()
{
    QFETCH(QString, left);
    QFETCH(QList<QRect>, before);
    QFETCH(QList<QRect>, after);
    QFETCH(QPoint, placed);
    QFETCH(QString, savedLeft);
    ClockWorld world({{QStringLiteral("Start/Left"), left}, {QStringLiteral("Start/Top"), QStringLiteral("80")}}, 15,
                     before);
    const qsizetype copies = world.platform.desktopCopies.size();
    world.platform.screenAreas = after;
    world.platform.desktopChange();
    // Once the change has settled the copy is taken again, where the clock
    // stands then.
    QTRY_COMPARE(world.platform.desktopCopies.size(), copies + 1);
    QCOMPARE(world.clock->pos(), placed);
    QCOMPARE(world.platform.desktopCopies.last().topLeft(), placed);
    world.clock->close();
    QCOMPARE(world.platform.store.values.value(QStringLiteral("Start/Left")), savedLeft);
    QCOMPARE(world.platform.store.values.value(QStringLiteral("Start/Top")), QStringLiteral("80"));
}

void tst_frmChronelPosition::goesBackToItsMonitorWhenItReturns()
{
    const QList<QRect> two{OneScreen, RightOfIt};
    ClockWorld world({{QStringLiteral("Start/Left"), QStringLiteral("16000")}, {QStringLiteral("Start/Top"), QStringLiteral("80")}},
                     15, two);
    world.platform.screenAreas = {OneScreen};
    world.platform.desktopChange();
    QTRY_COMPARE(world.clock->pos(), QPoint(5, 5));
    world.platform.screenAreas = two;
    world.platform.desktopChange();
    QTRY_COMPARE(world.clock->pos(), QPoint(1067, 5));
    world.clock->close();
    QCOMPARE(world.platform.store.values.value(QStringLiteral("Start/Left")), QStringLiteral("16000"));
}

QTEST_MAIN(tst_frmChronelPosition)
#include "tst_frmChronelPosition.moc"
