#include "dialogs/frmMenu.h"
#include "model/TickSchedule.h"
#include "tests/support/ClockWorld.h"
#include "tests/support/MenuChoice.h"
#include "ui/ClockFaceLabel.h"

#include <QMenu>

#include <QMouseEvent>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>
#include <QtTest>

// The mouse gestures on the clock text, driven with Qt mouse events on the
// fake platform. Positions are label pixels; at 15 twips per pixel, 40, 10
// is 600, 150 twips.
class tst_frmChronelGestures : public QObject {
    Q_OBJECT

private slots:
    void dragFollowsFromTheFifthMove_data();
    void dragFollowsFromTheFifthMove();
    void rightReleaseOpensTheMenuBeforeTheFifthMove_data();
    void rightReleaseOpensTheMenuBeforeTheFifthMove();
    void dragStartsWhereTheWindowManagerPutTheWindow();
    void dragMovesTheWindowOncePerPointerPosition();
    void dragIsTheWindowSystemsWhereItPlacesTheWindow();
    void everyRightClickOpensTheMenu_data();
    void everyRightClickOpensTheMenu();
    void dialogsFromTheMenuLeaveTheNextRightClickToIt();
    void dismissedMenuChangesNothing();
    void settingsOutcomeSavesTimesLaysOutAndCaptures();
    void endOutcomeClosesTheClock();
    void menuAnchorIsTheClickOnTheScreen_data();
    void menuAnchorIsTheClickOnTheScreen();
    void quickExit_data();
    void quickExit();
    void quickExitWithoutASessionManagerAsksFirst_data();
    void quickExitWithoutASessionManagerAsksFirst();
};

// Lets a data column hold this type, which addColumn and QFETCH look up as a meta type. The macro
// has to stand at global scope, hence its place before the unnamed namespace.
Q_DECLARE_METATYPE(MessageBoxResult)

namespace {

using Buttons = Qt::MouseButtons;

// Delivers mouse events to the clock text as the toolkit does, with the
// screen position where the window stands.
class Mouse {
public:
    // Keeps only a reference, so the world has to outlive the mouse; the tests declare the world
    // first.
    explicit Mouse(ClockWorld& world) : world_(world) {}

    void Press(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers keys = {})
    {
        Send(QEvent::MouseButtonPress, at, button, button, keys);
    }
    void Move(QPoint at, Buttons held, Qt::KeyboardModifiers keys = {})
    {
        Send(QEvent::MouseMove, at, Qt::NoButton, held, keys);
    }
    void Release(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers keys = {})
    {
        Send(QEvent::MouseButtonRelease, at, button, Qt::NoButton, keys);
    }
    // The toolkit's sequence: press, release, double-click, release.
    void DoubleClick(QPoint at, Qt::KeyboardModifiers keys)
    {
        Press(at, Qt::LeftButton, keys);
        Release(at, Qt::LeftButton, keys);
        Send(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, keys);
        Release(at, Qt::LeftButton, keys);
    }
    void Click(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers keys = {})
    {
        Press(at, button, keys);
        Release(at, button, keys);
    }
    // A second click soon after the first, as the toolkit reports it: the
    // press comes as a double-click of that button.
    void QuickSecondClick(QPoint at, Qt::MouseButton button)
    {
        Send(QEvent::MouseButtonDblClick, at, button, button, {});
        Release(at, button);
    }

private:
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Buttons buttons, Qt::KeyboardModifiers keys)
    {
        // The screen point is worked out when the event is sent, from where the window stands
        // then. A caller that tracks a fixed screen point has to subtract the window's current
        // position from it before each event.
        const QPointF global = world_.clock->pos() + at;
        QMouseEvent event(type, QPointF(at), global, button, buttons, keys);
        // sendEvent returns after the event is handled, so the event can live on the stack and a
        // test can check the result on the next line.
        QApplication::sendEvent(world_.clock->lblChronel, &event);
    }

    ClockWorld& world_;
};

// Right clicks on the clock's window as the window system reports them, each
// at a time the test gives, in milliseconds: the toolkit itself then tells a
// click that soon follows the last from one that comes a while later.
class WindowClicks {
public:
    explicit WindowClicks(ClockWorld& world) : window_(*world.clock->windowHandle()) {}

    void RightClick(QPoint at, int ms)
    {
        const QPointF global = window_.mapToGlobal(QPointF(at));
        qt_handleMouseEvent(&window_, at, global, Qt::RightButton, Qt::RightButton, QEvent::MouseButtonPress, {}, ms);
        qt_handleMouseEvent(&window_, at, global, Qt::NoButton, Qt::RightButton, QEvent::MouseButtonRelease, {},
                            ms + 10);
    }

private:
    QWindow& window_;
};

// Counts the events of one type that reach the objects it watches.
class EventCounter : public QObject {
public:
    EventCounter(QEvent::Type type, int& count) : type_(type), count_(count) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == type_)
            ++count_;
        return false;
    }

private:
    QEvent::Type type_;
    int& count_;
};

// A menu that answers with `outcome` and logs that it was popped up.
void ScriptMenu(ClockWorld& world, qint16 outcome, std::function<void()> command = {})
{
    // The outcome and the command are copied into the handler, but the world is held by reference.
    // The handler returns at once and shows nothing.
    world.clock->SetMenuPopup([&world, outcome, command](const QPoint&) {
        world.platform.calls << QStringLiteral("PopupMENU");
        // An empty std::function throws when called, so the default has to be skipped. The command
        // runs before the outcome is set, so its changes are in place when the clock reads the
        // result.
        if (command)
            command();
        world.context.appState.MenuResult = outcome;
    });
}

} // namespace

void tst_frmChronelGestures::dragFollowsFromTheFifthMove_data()
{
    QTest::addColumn<bool>("press");
    QTest::addColumn<Buttons>("held");
    QTest::addColumn<int>("moves");
    QTest::addColumn<QPointF>("shift"); // left, top in twips
    // Whether the pointer's events stay with the window while the button is held.
    QTest::addColumn<bool>("heldFast");
    const Buttons left(Qt::LeftButton);
    QTest::newRow("four moves: not yet") << true << left << 4 << QPointF(0, 0) << true;
    QTest::newRow("the fifth moves by the whole way") << true << left << 5 << QPointF(300, 300) << true;
    QTest::newRow("later moves keep following") << true << left << 7 << QPointF(420, 420) << true;
    QTest::newRow("left and right held") << true << Buttons(Qt::LeftButton | Qt::RightButton) << 7 << QPointF(0, 0)
                                         << true;
    QTest::newRow("right held") << true << Buttons(Qt::RightButton) << 7 << QPointF(0, 0) << true;
    QTest::newRow("no press") << false << Buttons() << 7 << QPointF(0, 0) << true;
    QTest::newRow("not held fast: the first move follows") << true << left << 1 << QPointF(60, 60) << false;
    QTest::newRow("not held fast: later moves keep following") << true << left << 3 << QPointF(180, 180) << false;
    QTest::newRow("not held fast, right held") << true << Buttons(Qt::RightButton) << 7 << QPointF(0, 0) << false;
}

void tst_frmChronelGestures::dragFollowsFromTheFifthMove()
{
    QFETCH(bool, press);
    QFETCH(Buttons, held);
    QFETCH(int, moves);
    QFETCH(QPointF, shift);
    QFETCH(bool, heldFast);
    ClockWorld world;
    world.platform.pressKeepsPointer = heldFast;
    Mouse mouse(world);
    ScriptMenu(world, 0);
    const QPoint grab(40, 10);
    if (press)
        mouse.Press(grab, held & Qt::LeftButton ? Qt::LeftButton : Qt::RightButton);
    QCOMPARE(world.clock->GrabX, qint16(press ? 600 : 0));
    QCOMPARE(world.clock->GrabY, qint16(press ? 150 : 0));
    // The pointer goes four pixels right and down a move; the fifth ends at
    // 60, 30 in the label as it stood at the press (900, 450 twips).
    const QPoint pressedOnScreen = world.WindowPixels() + grab;
    for (int i = 1; i <= moves; ++i) {
        mouse.Move(pressedOnScreen + QPoint(4 * i, 4 * i) - world.WindowPixels(), held);
        if (i < 5 && heldFast)
            QCOMPARE(world.clock->DragCountdown, qint16(press ? 5 - i : -1));
    }
    QCOMPARE(world.clock->WindowLeft(), 80 + shift.x());
    QCOMPARE(world.clock->WindowTop(), 80 + shift.y());
    QCOMPARE(world.clock->pos(), world.WindowPixels());

    // The release stores the place a drag reached; a press that moved
    // nothing writes nothing.
    if (!press)
        return;
    QVERIFY(world.StartWrittenBack());
    const int commits = world.platform.store.commits;
    mouse.Release(pressedOnScreen + QPoint(4 * moves, 4 * moves) - world.WindowPixels(),
                  held & Qt::LeftButton ? Qt::LeftButton : Qt::RightButton);
    const bool moved = !shift.isNull();
    QCOMPARE(world.platform.store.commits, commits + (moved ? 1 : 0));
    QCOMPARE(world.platform.store.values.value(QStringLiteral("Start/Left")), QString::number(80 + shift.x()));
    QCOMPARE(world.platform.store.values.value(QStringLiteral("Start/Top")), QString::number(80 + shift.y()));
}

// The X server reports each pointer position twice, for the pointer and for
// the device behind it; a diagonal step changes both edges. Each position
// moves the window once.
void tst_frmChronelGestures::dragMovesTheWindowOncePerPointerPosition()
{
    ClockWorld world;
    Mouse mouse(world);
    ScriptMenu(world, 0);
    int moves = 0;
    EventCounter counter(QEvent::Move, moves);
    world.clock->installEventFilter(&counter);
    const QPoint pressedOnScreen = world.WindowPixels() + QPoint(40, 10);
    mouse.Press(QPoint(40, 10), Qt::LeftButton);
    const int positions = 10;
    for (int i = 1; i <= positions; ++i) {
        const QPoint pointer = pressedOnScreen + QPoint(4 * i, 3 * i);
        for (int report = 0; report < 2; ++report) {
            mouse.Move(pointer - world.clock->pos(), Qt::LeftButton);
            QCoreApplication::processEvents();
        }
    }
    // The drag follows from the fifth motion, the third position.
    QCOMPARE(moves, positions - 2);
    // The grabbed point stands under the pointer.
    QCOMPARE(world.clock->pos(), pressedOnScreen - QPoint(40, 10) + QPoint(4 * positions, 3 * positions));
}

void tst_frmChronelGestures::dragStartsWhereTheWindowManagerPutTheWindow()
{
    // Guards against a drag that starts from a stale position: from the old 80 twips, five moves
    // would end at 380 instead of 3300.
    ClockWorld world;
    Mouse mouse(world);
    // The window manager moves the window; the press comes before the clock
    // has had a moment to notice.
    world.clock->windowHandle()->setPosition(200, 100);
    // Runs the event loop until the widget has taken over the position set on its native window.
    QTRY_COMPARE(world.clock->pos(), QPoint(200, 100));
    const QPoint grab(40, 10);
    mouse.Press(grab, Qt::LeftButton);
    const QPoint pressedOnScreen = QPoint(200, 100) + grab;
    for (int i = 1; i <= 5; ++i)
        mouse.Move(pressedOnScreen + QPoint(4 * i, 4 * i) - world.clock->pos(), Qt::LeftButton);
    // The grabbed point follows the pointer from where the window stood.
    QCOMPARE(world.clock->pos(), QPoint(220, 120));
    // The window manager placed the window on whole pixels, so no remainder is left: 200 and 20
    // pixels make 3300 twips.
    QCOMPARE(world.clock->WindowLeft(), 220 * 15.0);
    QCOMPARE(world.clock->WindowTop(), 120 * 15.0);
}

// A native Wayland window: the compositor moves it, and the toolkit's idea
// of its place (0, 0) is no place it stands at. The stored place is kept.
void tst_frmChronelGestures::dragIsTheWindowSystemsWhereItPlacesTheWindow()
{
    ClockWorld world;
    Mouse mouse(world);
    world.platform.windowSystemPlaces = true;
    world.clock->windowHandle()->setPosition(0, 0);
    QTRY_COMPARE(world.clock->pos(), QPoint(0, 0));
    const QPoint grab(40, 10);
    mouse.Press(grab, Qt::LeftButton);
    for (int i = 1; i <= 7; ++i)
        mouse.Move(grab + QPoint(4 * i, 4 * i), Qt::LeftButton);
    QCOMPARE(world.platform.calls.count(QStringLiteral("MoveWithPointer")), 1);
    mouse.Release(grab + QPoint(28, 28), Qt::LeftButton);
    world.clock->close();
    QCOMPARE(world.platform.store.values.value(QStringLiteral("Start/Left")), QStringLiteral("80"));
    QCOMPARE(world.platform.store.values.value(QStringLiteral("Start/Top")), QStringLiteral("80"));
}

void tst_frmChronelGestures::rightReleaseOpensTheMenuBeforeTheFifthMove_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("moves");
    QTest::addColumn<bool>("menu");
    // Whether the pointer's events stay with the window while the button is held.
    QTest::addColumn<bool>("heldFast");
    QTest::newRow("right, four moves") << Qt::RightButton << 4 << true << true;
    QTest::newRow("right, no move") << Qt::RightButton << 0 << true << true;
    QTest::newRow("right, five moves") << Qt::RightButton << 5 << false << true;
    QTest::newRow("left, four moves") << Qt::LeftButton << 4 << false << true;
    QTest::newRow("middle") << Qt::MiddleButton << 0 << false << true;
    QTest::newRow("right, four moves, not held fast") << Qt::RightButton << 4 << true << false;
}

void tst_frmChronelGestures::rightReleaseOpensTheMenuBeforeTheFifthMove()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, moves);
    QFETCH(bool, menu);
    QFETCH(bool, heldFast);
    ClockWorld world;
    world.platform.pressKeepsPointer = heldFast;
    Mouse mouse(world);
    ScriptMenu(world, 0);
    world.platform.calls.clear();
    mouse.Press({40, 10}, button);
    for (int i = 1; i <= moves; ++i)
        mouse.Move({40 + i, 10}, button);
    mouse.Release({40 + moves, 10}, button);
    // A menu dismissed without a command retakes nothing; every release that
    // opens no menu retakes the backdrop where the window now stands.
    const QString capture = QStringLiteral("CopyDesktop 5,5 1024x768");
    QCOMPARE(world.platform.calls, menu ? QStringList{QStringLiteral("PopupMENU")} : QStringList{capture});
    QCOMPARE(world.clock->DragCountdown, qint16(-1));
    QCOMPARE(world.clock->WindowLeft(), 80.0);
}

void tst_frmChronelGestures::everyRightClickOpensTheMenu_data()
{
    QTest::addColumn<bool>("quick");
    QTest::newRow("a while after the last") << false;
    QTest::newRow("right after the last, a double-click to the toolkit") << true;
}

void tst_frmChronelGestures::everyRightClickOpensTheMenu()
{
    QFETCH(bool, quick);
    ClockWorld world;
    Mouse mouse(world);
    ScriptMenu(world, 0);
    world.platform.calls.clear();
    for (int i = 0; i < 3; ++i) {
        if (quick && i > 0)
            mouse.QuickSecondClick({40, 10}, Qt::RightButton);
        else
            mouse.Click({40, 10}, Qt::RightButton);
        QCOMPARE(world.platform.calls.count(QStringLiteral("PopupMENU")), i + 1);
        QCOMPARE(world.clock->DragCountdown, qint16(-1));
    }
    // Nothing shuts down: a quick second click of the right button is no
    // double-click of the text.
    QCOMPARE(world.platform.calls.filter(QStringLiteral("ExitWindows")), QStringList{});
}

// Each dialog the menu opens, opened and closed several times in a row with
// the real menu: none leaves a popup, a grab or a modal window behind, and
// the next right click opens the menu again, also one that comes as soon as
// the dialog has gone, as a user's does who closed it with a key: the
// toolkit reports that press as a double-click of the right button.
void tst_frmChronelGestures::dialogsFromTheMenuLeaveTheNextRightClickToIt()
{
    ClockWorld world;
    Mouse mouse(world);
    WindowClicks clicks(world);
    const int doubleClickMs = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // Well after any press an earlier test made.
    int ms = QTest::lastMouseTimestamp + 10 * doubleClickMs;
    frmMenu& host = world.clock->Menu();
    int shown = 0;
    connect(host.MENU, &QMenu::aboutToShow, [&shown] { ++shown; });
    // Each closed with the key that leaves it unchanged: the About window has
    // OK alone.
    const QList<std::pair<QString, Qt::Key>> dialogs{{QStringLiteral("機能設定"), Qt::Key_Escape},
                                                     {QStringLiteral("時計合わせ"), Qt::Key_Escape},
                                                     {QStringLiteral("アラーム"), Qt::Key_Escape},
                                                     {QStringLiteral("バージョン"), Qt::Key_Return}};
    for (int round = 0; round < 3; ++round) {
        for (const auto& [caption, key] : dialogs) {
            bool opened = false;
            ChooseLater(host, caption, [&opened, key](QWidget* dialog) {
                opened = true;
                QTest::keyClick(dialog, key);
            });
            const int before = shown;
            mouse.Click({40, 10}, Qt::RightButton);
            QVERIFY2(opened, qPrintable(caption));
            QCOMPARE(shown, before + 1);
            QCOMPARE(QApplication::activePopupWidget(), nullptr);
            QCOMPARE(QWidget::mouseGrabber(), nullptr);
            QCOMPARE(QApplication::activeModalWidget(), nullptr);
            QCOMPARE(world.clock->DragCountdown, qint16(-1));

            // The same dialog from a click of the window system, chosen and
            // closed with keys, and the next click right after it has gone.
            opened = false;
            ChooseLater(
                host, caption,
                [&opened, key](QWidget* dialog) {
                    opened = true;
                    QTest::keyClick(dialog, key);
                },
                MenuPick::Keys);
            clicks.RightClick({40, 10}, ms);
            QVERIFY2(opened, qPrintable(caption));
            QCOMPARE(shown, before + 2);
            ChooseLater(host, QString());
            clicks.RightClick({40, 10}, ms + doubleClickMs / 2);
            QVERIFY2(shown == before + 3, qPrintable(caption));
            QCOMPARE(world.clock->DragCountdown, qint16(-1));
            ms += 10 * doubleClickMs;
        }
    }
    ChooseLater(host, QString());
    mouse.Click({40, 10}, Qt::RightButton);
    QCOMPARE(shown, 3 * 3 * dialogs.size() + 1);
}

void tst_frmChronelGestures::dismissedMenuChangesNothing()
{
    ClockWorld world;
    Mouse mouse(world);
    ScriptMenu(world, 0);
    QVERIFY(world.StartWrittenBack());
    const int commits = world.platform.store.commits;
    const QSize size = world.clock->size();
    world.platform.calls.clear();
    mouse.Click({40, 10}, Qt::RightButton);
    QCOMPARE(world.platform.calls, QStringList{QStringLiteral("PopupMENU")});
    QCOMPARE(world.platform.store.commits, commits);
    QCOMPARE(world.clock->size(), size);
    QCOMPARE(world.clock->DragCountdown, qint16(-1));
    QCOMPARE(world.context.appState.MenuResult, qint16(0));
}

void tst_frmChronelGestures::settingsOutcomeSavesTimesLaysOutAndCaptures()
{
    ClockWorld world;
    Mouse mouse(world);
    // The settings dialog turns the seconds on.
    ScriptMenu(world, 2, [&world] { world.context.settings.FormatCode = 5; });
    QVERIFY(world.StartWrittenBack());
    const int commits = world.platform.store.commits;
    const double width = world.clock->WindowWidth();
    // Without seconds the tick sleeps to the next minute; with them it comes
    // in the next second.
    QVERIFY(world.clock->timChronel->interval() > TimerIntervalFor(5));
    QStringList atCapture;
    world.platform.onCopyDesktop = [&] {
        if (world.platform.store.commits > commits)
            atCapture << QStringLiteral("saved");
        if (world.clock->timChronel->interval() <= TimerIntervalFor(5) + TickPhaseOffset)
            atCapture << QStringLiteral("next second");
        if (world.clock->WindowWidth() > width)
            atCapture << QStringLiteral("laid out");
    };
    world.platform.calls.clear();
    mouse.Click({40, 10}, Qt::RightButton);
    QCOMPARE(world.platform.calls,
             (QStringList{QStringLiteral("PopupMENU"), QStringLiteral("CopyDesktop 5,5 1024x768")}));
    QCOMPARE(atCapture, (QStringList{QStringLiteral("saved"), QStringLiteral("next second"), QStringLiteral("laid out")}));
    QCOMPARE(world.platform.store.commits, commits + 1);
    QCOMPARE(world.platform.store.values.value(QStringLiteral("Other/Format")), QStringLiteral("5"));
    QVERIFY(world.clock->lblChronel->text().endsWith(QStringLiteral("13:05:09 ")));
    QCOMPARE(world.clock->DragCountdown, qint16(-1));
}

void tst_frmChronelGestures::endOutcomeClosesTheClock()
{
    ClockWorld world;
    Mouse mouse(world);
    ScriptMenu(world, 1);
    QSignalSpy ended(world.clock.get(), &frmChronel::ProgramEnded);
    QVERIFY(world.StartWrittenBack());
    const int commits = world.platform.store.commits;
    world.platform.calls.clear();
    mouse.Click({40, 10}, Qt::RightButton);
    QCOMPARE(world.platform.calls,
             (QStringList{QStringLiteral("PopupMENU"), QStringLiteral("WinHelp 2 /opt/chronel/chronel.hlp")}));
    QCOMPARE(world.platform.store.commits, commits + 1);
    QCOMPARE(ended.size(), 1);
}

void tst_frmChronelGestures::menuAnchorIsTheClickOnTheScreen_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<int>("x");   // label pixels
    QTest::addColumn<int>("anchor");
    // The anchor is the window's left edge plus the click in twips: 1200 + 20 * 15 = 1500.
    QTest::newRow("left 1200, x 300") << "1200" << 20 << 1500;
    // A second monitor far to the right or left lies beyond 16 bits of twips.
    QTest::newRow("beyond the 16-bit range") << "32700" << 20 << 33000;
    // -33500 + 300 = -33200, which is below -32768. Likewise 33000 in the row above is over 32767,
    // so an anchor cut to 16 bits would wrap in both.
    QTest::newRow("below the 16-bit range") << "-33500" << 20 << -33200;
}

void tst_frmChronelGestures::menuAnchorIsTheClickOnTheScreen()
{
    QFETCH(QString, left);
    QFETCH(int, x);
    QFETCH(int, anchor);
    // Screens far to the right and left hold the clock there.
    ClockWorld world({{QStringLiteral("Start/Left"), left}}, 15, {QRect(-4000, 0, 8000, 768)});
    Mouse mouse(world);
    ScriptMenu(world, 0);
    // A leftover from an earlier menu; the 0 checked below therefore has to come from this click.
    world.context.appState.MenuResult = 2;
    mouse.Click({x, 10}, Qt::RightButton);
    // The row at -33500 also shows that the anchor starts from the exact twips: from the whole
    // pixel, -2233, it would be -33195.
    QCOMPARE(world.context.appState.MenuAnchorX, anchor);
    QCOMPARE(world.context.appState.MenuResult, qint16(0));
}

void tst_frmChronelGestures::quickExit_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("keys");
    QTest::addColumn<QString>("exitEnabled");
    QTest::addColumn<QStringList>("requests");
    const Qt::KeyboardModifiers none;
    const QStringList shutDown{QStringLiteral("ExitWindows 1")};
    const QStringList logOff{QStringLiteral("ExitWindows 0")};
    // A column takes only its exact type, and a lone ShiftModifier is an enumerator, so it is
    // wrapped. Two modifiers joined with | are flags already.
    QTest::newRow("Shift click: shut down") << false << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << "1" << shutDown;
    QTest::newRow("click") << false << Qt::LeftButton << none << "1" << QStringList{};
    QTest::newRow("Ctrl click") << false << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ControlModifier) << "1" << QStringList{};
    QTest::newRow("Shift+Ctrl click") << false << Qt::LeftButton << (Qt::ShiftModifier | Qt::ControlModifier) << "1" << QStringList{};
    QTest::newRow("Shift+Alt click") << false << Qt::LeftButton << (Qt::ShiftModifier | Qt::AltModifier) << "1" << QStringList{};
    QTest::newRow("Shift click, exit off") << false << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << "0" << QStringList{};
    QTest::newRow("Shift middle click") << false << Qt::MiddleButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << "1" << QStringList{};
    QTest::newRow("Shift right click: the menu") << false << Qt::RightButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << "1" << QStringList{};
    QTest::newRow("Ctrl double-click: log off") << true << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ControlModifier) << "1" << logOff;
    // The click inside the double-click makes the first request, and the double-click makes the
    // second.
    QTest::newRow("Shift double-click: shut down twice") << true << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << "1" << shutDown + shutDown;
    QTest::newRow("double-click: shut down") << true << Qt::LeftButton << none << "1" << shutDown;
    // A click needs Shift alone and a log off needs Ctrl alone. With both keys the first click
    // asks for nothing, and the double-click falls back to shutting down, which gives one request.
    QTest::newRow("Shift+Ctrl double-click: shut down") << true << Qt::LeftButton << (Qt::ShiftModifier | Qt::ControlModifier) << "1" << shutDown;
    QTest::newRow("Ctrl+Alt double-click: shut down") << true << Qt::LeftButton << (Qt::ControlModifier | Qt::AltModifier) << "1" << shutDown;
    QTest::newRow("double-click, exit off") << true << Qt::LeftButton << none << "0" << QStringList{};
}

void tst_frmChronelGestures::quickExit()
{
    QFETCH(bool, doubleClick);
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, keys);
    QFETCH(QString, exitEnabled);
    QFETCH(QStringList, requests);
    ClockWorld world({{QStringLiteral("Other/Exit"), exitEnabled}});
    Mouse mouse(world);
    ScriptMenu(world, 0);
    // Each request comes after the pointer and a save of the settings.
    QList<int> commitsAtRequest;
    QVERIFY(world.StartWrittenBack());
    const int commits = world.platform.store.commits;
    world.platform.calls.clear();
    if (doubleClick)
        mouse.DoubleClick({40, 10}, keys);
    else
        mouse.Click({40, 10}, button, keys);

    QStringList expected;
    for (const QString& request : requests)
        expected << QStringLiteral("SetMousePointer 13") << request;
    QStringList seen = world.platform.calls;
    seen.removeAll(QStringLiteral("CopyDesktop 5,5 1024x768"));
    seen.removeAll(QStringLiteral("PopupMENU"));
    QCOMPARE(seen, expected);
    QCOMPARE(world.platform.store.commits, commits + requests.size());
    // Every release that opens no menu retakes the backdrop.
    const int releases = doubleClick ? 2 : 1;
    QCOMPARE(world.platform.calls.count(QStringLiteral("CopyDesktop 5,5 1024x768")),
             button == Qt::RightButton ? 0 : releases);
    QCOMPARE(world.platform.calls.count(QStringLiteral("PopupMENU")), button == Qt::RightButton ? 1 : 0);
}

// Without a session manager the request would end every program at once:
// the user is asked, after the pointer and the save, and only yes sends it.
void tst_frmChronelGestures::quickExitWithoutASessionManagerAsksFirst_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<Qt::KeyboardModifiers>("keys");
    QTest::addColumn<MessageBoxResult>("answer");
    QTest::addColumn<QStringList>("after"); // what follows the pointer and the question
    // The question is compared word for word with the log, so a change to its wording has to be
    // made here as well.
    const QString shutDown = QStringLiteral("MessageBox コンピュータの電源を切ります。よろしいですか？ [36] ");
    const QString logOff = QStringLiteral("MessageBox ログオフします。よろしいですか？ [36] ");
    const QString arrow = QStringLiteral("SetMousePointer 1");
    const Qt::KeyboardModifiers shift(Qt::ShiftModifier);
    const Qt::KeyboardModifiers ctrl(Qt::ControlModifier);
    QTest::newRow("Shift click, yes") << false << shift << MessageBoxResult::Yes
                                      << QStringList{shutDown, QStringLiteral("ExitWindows 1")};
    // After a no the pointer is set once more and nothing is sent. After a yes the request is the
    // last entry and the pointer is left as it was.
    QTest::newRow("Shift click, no") << false << shift << MessageBoxResult::No << QStringList{shutDown, arrow};
    QTest::newRow("double-click, yes") << true << Qt::KeyboardModifiers() << MessageBoxResult::Yes
                                       << QStringList{shutDown, QStringLiteral("ExitWindows 1")};
    QTest::newRow("Ctrl double-click, yes") << true << ctrl << MessageBoxResult::Yes
                                            << QStringList{logOff, QStringLiteral("ExitWindows 0")};
    QTest::newRow("Ctrl double-click, no") << true << ctrl << MessageBoxResult::No << QStringList{logOff, arrow};
}

void tst_frmChronelGestures::quickExitWithoutASessionManagerAsksFirst()
{
    QFETCH(bool, doubleClick);
    QFETCH(Qt::KeyboardModifiers, keys);
    QFETCH(MessageBoxResult, answer);
    QFETCH(QStringList, after);
    ClockWorld world({{QStringLiteral("Other/Exit"), QStringLiteral("1")}});
    world.platform.sessionManager = false;
    world.platform.messageBoxAnswers = {answer};
    Mouse mouse(world);
    int commitsAtQuestion = -1;
    world.platform.whileMessageBoxOpen = [&] { commitsAtQuestion = world.platform.store.commits; };
    QVERIFY(world.StartWrittenBack());
    const int commits = world.platform.store.commits;
    world.platform.calls.clear();
    if (doubleClick)
        mouse.DoubleClick({40, 10}, keys);
    else
        mouse.Click({40, 10}, Qt::LeftButton, keys);

    QStringList seen = world.platform.calls;
    seen.removeAll(QStringLiteral("CopyDesktop 5,5 1024x768"));
    QCOMPARE(seen, QStringList{QStringLiteral("SetMousePointer 13")} + after);
    QCOMPARE(commitsAtQuestion, commits + 1);
}

// The class with Q_OBJECT is declared in a .cpp file, so its generated meta-object code has to be
// included below; without it the program would not link.
QTEST_MAIN(tst_frmChronelGestures)
#include "tst_frmChronelGestures.moc"
