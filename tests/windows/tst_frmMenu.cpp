/*
 * Exercises the clock's popup menu: its entries, what a chosen command leaves behind, and where a
 * dialog is put relative to the clock. Each test builds its own World, so no state carries over
 * between rows. Tests that open the menu queue a choice with ChooseLater, call PopupMENU, and read
 * the outcome from appState and the fake platform's call log once it has returned. The placement
 * tests skip the menu and call PlaceDialog directly with faked screens and frames. Inputs are
 * mostly twips and results pixels, at 15 twips to the pixel.
 */
#include "dialogs/frmMenu.h"

#include "clock/frmChronel.h"
#include "dialogs/frmVersion.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/MenuChoice.h"
#include "ui/ChronelContext.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

// Lets the placement rule travel through a test data column, which stores its values as QVariant.
Q_DECLARE_METATYPE(Placement)

namespace {

// Each member is built from those above it, so the declaration order matters: context needs
// platform, clock needs context, and host needs both context and clock. Destruction runs the other
// way, host first.
struct World {
    FakePlatform platform;
    ChronelContext context{platform};
    frmChronel clock{context};
    frmMenu host{context, clock};
};

} // namespace

class tst_frmMenu : public QObject {
    Q_OBJECT

private slots:
    void holdsItemsInOrder();
    void hostIsNeverShown();
    // Qt Test calls the slot ending in _data first, then the slot of the same name once for each
    // row it added.
    void commands_data();
    void commands();
    void versionOpensAboutWindowFlipped();
    void placeDialogMovesTheOuterFrame_data();
    void placeDialogMovesTheOuterFrame();
    void placeDialogKeepsToTheClocksMonitor_data();
    void placeDialogKeepsToTheClocksMonitor();
};

void tst_frmMenu::holdsItemsInOrder()
{
    World world;
    frmMenu& host = world.host;
    QCOMPARE(host.windowTitle(), QStringLiteral("MENU"));
    QCOMPARE(host.MENU->title(), QStringLiteral("MENU"));
    const QList<QAction*> expected{host.M_CONFIG, host.M_ADJUST, host.M_ALARM, host.S1, host.M_VERSION,
                                   host.M_HELP, host.S2, host.M_END};
    // Compares the action pointers themselves, separators included, so a swapped pair fails even
    // if the captions happened to read the same.
    QCOMPARE(host.MENU->actions(), expected);
    QStringList captions;
    for (QAction* action : host.MENU->actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(captions.join(u' '), QStringLiteral("機能設定 時計合わせ アラーム - バージョン ヘルプ - 終了"));
}

void tst_frmMenu::hostIsNeverShown()
{
    World world;
    world.context.appState.HelpFilePath = QStringLiteral("/opt/chronel/chronel.hlp");
    // The choice has to be queued before PopupMENU, which returns only after the menu is done
    // with; queued afterwards, it would come too late.
    ChooseLater(world.host, QStringLiteral("ヘルプ"));
    world.host.PopupMENU(QPoint(100, 100));
    QVERIFY(!world.host.isVisible());
}

// What each command leaves behind: MenuResult and the calls to the outside.
void tst_frmMenu::commands_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("menuResult");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("End ends the program") << QStringLiteral("終了") << 1 << QStringList();
    QTest::newRow("Help opens the contents")
        << QStringLiteral("ヘルプ") << 0 << QStringList{QStringLiteral("WinHelp 3 /opt/chronel/chronel.hlp")};
    // The empty caption stands for closing the menu without choosing anything.
    QTest::newRow("dismissed changes nothing") << QString() << 0 << QStringList();
}

void tst_frmMenu::commands()
{
    QFETCH(QString, caption);
    QFETCH(int, menuResult);
    QFETCH(QStringList, calls);
    World world;
    // Must be the same path as in the Help row, since the logged call is compared as a whole
    // string.
    world.context.appState.HelpFilePath = QStringLiteral("/opt/chronel/chronel.hlp");
    ChooseLater(world.host, caption);
    world.host.PopupMENU(QPoint(100, 100));
    QVERIFY(!world.host.MENU->isVisible());
    QCOMPARE(world.context.appState.MenuResult, qint16(menuResult));
    QCOMPARE(world.platform.calls, calls);
}

void tst_frmMenu::versionOpensAboutWindowFlipped()
{
    World world;
    world.platform.windowFrame = QMargins(3, 22, 3, 3);
    world.clock.SetWindowTop(3000);
    // The About window (115 + 25 pixels outer height) cannot stand below it.
    world.platform.screenAreas = {QRect(0, 0, 1024, qRound((world.clock.WindowTop() + world.clock.WindowHeight() + 1000) / 15))};
    world.context.appState.MenuAnchorX = 1500;
    QPoint shownAt;
    bool isAbout = false;
    // The callback only records what it sees. A failing check inside the lambda would return from
    // the lambda alone, so the checks follow after PopupMENU.
    ChooseLater(world.host, QStringLiteral("バージョン"), [&](QWidget* dialog) {
        isAbout = qobject_cast<frmVersion*>(dialog) != nullptr;
        shownAt = dialog->geometry().topLeft();
        qobject_cast<frmVersion*>(dialog)->Command1->click();
    });
    world.host.PopupMENU(QPoint(100, 100));
    QVERIFY(isAbout);
    // Only about 67 pixels (1000 twips) remain under the clock and 140 are needed, so the window
    // goes above it. The frame's corner is at (100, 200 - 140 = 60), and adding the frame's left 3
    // and top 22 gives the client corner (103, 82).
    QCOMPARE(shownAt, QPoint(100 + 3, 200 - 140 + 22)); // 1500, 3000 twips
    QCOMPARE(world.context.appState.MenuResult, qint16(0));
    QVERIFY(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
}

// The dialog's outer size (client plus frame, in twips) decides, and the frame's
// corner lands where the rule says: the client area sits inside it.
void tst_frmMenu::placeDialogMovesTheOuterFrame_data()
{
    QTest::addColumn<Placement>("placement");
    QTest::addColumn<double>("spaceBelow");  // twips between the clock's bottom and the screen's
    QTest::addColumn<bool>("aboveClock");    // the dialog's bottom meets the clock's top
    QTest::addColumn<double>("fromBottom");  // else: its top, twips below the clock's bottom
    // The outer height is 3300 twips, so here the dialog's bottom exactly meets the screen's and
    // it may stay.
    QTest::newRow("room below") << Placement::Pull << 3300.0 << false << 0.0;
    QTest::newRow("one pixel short, flip above") << Placement::Flip << 3285.0 << true << 0.0;
    // Pulling up leaves 100 twips free under the dialog: 3285 - 3300 - 100 = -115 from the clock's
    // bottom.
    QTest::newRow("one pixel short, pull up") << Placement::Pull << 3285.0 << false << -115.0;
}

void tst_frmMenu::placeDialogMovesTheOuterFrame()
{
    QFETCH(Placement, placement);
    QFETCH(double, spaceBelow);
    QFETCH(bool, aboveClock);
    QFETCH(double, fromBottom);
    World world;
    world.platform.windowFrame = QMargins(4, 20, 4, 4);
    world.clock.SetWindowTop(1500);
    const double clockBottom = world.clock.WindowTop() + world.clock.WindowHeight();
    world.platform.screenAreas = {QRect(0, 0, 1024, qRound((clockBottom + spaceBelow) / 15))};
    world.context.appState.MenuAnchorX = 2000;
    QDialog dialog;
    dialog.setFixedSize(180, 196); // outer 188 x 220 pixels: 2820 x 3300 twips
    world.host.PlaceDialog(dialog, placement);
    // In the flip row this is 1500 - 3300 = -1800 twips, above the screen's top edge; the position
    // is not held back there.
    const double top = aboveClock ? world.clock.WindowTop() - 3300 : clockBottom + fromBottom;
    const QPoint outer(qRound(2000 / 15.0), qRound(top / 15));
    QCOMPARE(dialog.geometry(), QRect(outer + QPoint(4, 20), QSize(180, 196)));
}

// The clock's monitor, not the primary, holds the dialog: its right and
// bottom edges are the ones the rule keeps it inside. Screens of 1024 x 768
// pixels; the dialog's outer size is 2820 x 3300 twips.
void tst_frmMenu::placeDialogKeepsToTheClocksMonitor_data()
{
    QTest::addColumn<QList<QRect>>("screens"); // pixels, the primary first
    QTest::addColumn<QPointF>("clock");        // its corner, twips
    QTest::addColumn<double>("anchorX");
    QTest::addColumn<double>("left");          // the dialog's outer corner, twips
    QTest::addColumn<double>("top");           // NaN: right under the clock
    const QRect primary(0, 0, 1024, 768);
    const double underClock = qQNaN();
    // This monitor spans 15360 to 30720 twips. A dialog at 29000 would end at 31820, so its left
    // becomes 30720 - 2820 - 100 = 27800.
    QTest::newRow("right of the primary, pulled inside its right edge")
        << QList<QRect>{primary, {1024, 0, 1024, 768}} << QPointF(28000, 1500) << 29000.0 << 27800.0 << underClock;
    QTest::newRow("right of the primary, room where the click was")
        << QList<QRect>{primary, {1024, 0, 1024, 768}} << QPointF(20000, 1500) << 20500.0 << 20500.0 << underClock;
    // The lower monitor ends at 1536 pixels, or 23040 twips, which gives a top of 23040 - 3300 -
    // 100 = 19640.
    QTest::newRow("below the primary, pulled above its bottom")
        << QList<QRect>{primary, {0, 768, 1024, 768}} << QPointF(1500, 21500) << 2000.0 << 2000.0 << 19640.0;
    // The right edge is at 0, and -2000 + 2820 = 820 passes it, so the left becomes 0 - 2820 - 100
    // = -2920.
    QTest::newRow("left of the primary, pulled inside its right edge at 0")
        << QList<QRect>{primary, {-1024, 0, 1024, 768}} << QPointF(-3000, 1500) << -2000.0 << -2920.0 << underClock;
}

void tst_frmMenu::placeDialogKeepsToTheClocksMonitor()
{
    QFETCH(QList<QRect>, screens);
    QFETCH(QPointF, clock);
    QFETCH(double, anchorX);
    QFETCH(double, left);
    QFETCH(double, top);
    World world;
    world.platform.screenAreas = screens;
    world.platform.windowFrame = QMargins(4, 20, 4, 4);
    world.clock.SetWindowLeft(clock.x());
    world.clock.SetWindowTop(clock.y());
    world.context.appState.MenuAnchorX = qint32(anchorX);
    QDialog dialog;
    dialog.setFixedSize(180, 196);
    world.host.PlaceDialog(dialog, Placement::Pull);
    // The clock's height is known only once a World exists, so the data rows leave NaN and the
    // value is worked out here. NaN never equals itself, hence qIsNaN rather than a comparison.
    if (qIsNaN(top))
        top = clock.y() + world.clock.WindowHeight();
    const QPoint outer(qRound(left / 15), qRound(top / 15));
    QCOMPARE(dialog.geometry().topLeft(), outer + QPoint(4, 20));
}

QTEST_MAIN(tst_frmMenu)
#include "tst_frmMenu.moc"
