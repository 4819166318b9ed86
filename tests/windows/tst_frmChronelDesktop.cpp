#include "clock/BackdropSurface.h"
#include "tests/support/ClockWorld.h"
#include "ui/ClockFaceLabel.h"

#include <QMouseEvent>
#include <QTimer>
#include <QtTest>

#include <functional>

// The clock on a desktop that changes: under a compositing manager it is a
// translucent window and copies nothing; without one its copy follows a new
// wallpaper or screen; and it changes mode by itself, in place, when a
// compositing manager starts or stops.
class tst_frmChronelDesktop : public QObject {
    Q_OBJECT

private slots:
    void liveDesktopCopiesNothingAndNeverHides();
    void copyFollowsTheDesktopOnceItsEventsAreOver_data();
    void copyFollowsTheDesktopOnceItsEventsAreOver();
    void aChangeWhileTheTextIsPressedWaitsForTheRelease();
    void modeFollowsTheCompositorInPlace();
};

namespace {

// Longer than the clock waits for a burst of events to end.
constexpr int Settled = 400;

// A left press or release on the clock text.
void Press(frmChronel& clock)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), clock.pos() + QPointF(10, 10), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(clock.lblChronel, &press);
}

void Release(frmChronel& clock)
{
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10), clock.pos() + QPointF(10, 10),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(clock.lblChronel, &release);
}

// Counts the times a widget is hidden and shown; `onFirstHide` runs at the
// first hide.
class HideCounter : public QObject {
public:
    int hides = 0;
    int shows = 0;
    std::function<void()> onFirstHide;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && hides++ == 0 && onFirstHide)
            onFirstHide();
        shows += event->type() == QEvent::Show;
        return false;
    }
};

// The desktop changes the given number of times in a burst.
void DesktopChanges(ClockWorld& world, int times)
{
    for (int i = 0; i < times; ++i)
        world.platform.desktopChange();
}

bool Translucent(const frmChronel& clock)
{
    return clock.testAttribute(Qt::WA_TranslucentBackground) && !clock.autoFillBackground()
        && !clock.picChronel->autoFillBackground();
}

} // namespace

void tst_frmChronelDesktop::liveDesktopCopiesNothingAndNeverHides()
{
    FakePlatform platform;
    platform.composited = true;
    ChronelContext context(platform);
    frmChronel clock(context);
    QVERIFY(clock.Load());
    QVERIFY(clock.isVisible());
    QVERIFY(Translucent(clock));
    QCOMPARE(platform.desktopKeeps, 1);

    // Neither a click nor a new wallpaper copies or hides the window.
    HideCounter counter;
    clock.installEventFilter(&counter);
    Press(clock);
    Release(clock);
    platform.desktopChange();
    QTest::qWait(Settled);
    QCOMPARE(platform.desktopCopies, QList<QRect>{});
    QCOMPARE(counter.hides, 0);
    QVERIFY(clock.isVisible());
}

void tst_frmChronelDesktop::copyFollowsTheDesktopOnceItsEventsAreOver_data()
{
    QTest::addColumn<int>("events");
    QTest::newRow("one screen change") << 1;
    // A wallpaper setter sets two properties; the clock copies once.
    QTest::newRow("a new wallpaper") << 2;
    QTest::newRow("a burst") << 7;
}

void tst_frmChronelDesktop::copyFollowsTheDesktopOnceItsEventsAreOver()
{
    QFETCH(int, events);
    ClockWorld world;
    world.platform.desktopCopies.clear();
    DesktopChanges(world, events);
    // Nothing is copied while the events come.
    QCOMPARE(world.platform.desktopCopies.size(), 0);
    QTRY_COMPARE(world.platform.desktopCopies, (QList<QRect>{QRect(5, 5, 1024, 768)}));
    QTest::qWait(Settled);
    QCOMPARE(world.platform.desktopCopies.size(), 1);
    QVERIFY(world.clock->isVisible());
}

void tst_frmChronelDesktop::aChangeWhileTheTextIsPressedWaitsForTheRelease()
{
    ClockWorld world;
    world.platform.desktopCopies.clear();
    Press(*world.clock);
    DesktopChanges(world, 2);
    QTest::qWait(Settled);
    // A copy now would hide the window from under the pointer.
    QCOMPARE(world.platform.desktopCopies.size(), 0);
    // The release takes the copy; the change needs no second one.
    Release(*world.clock);
    QCOMPARE(world.platform.desktopCopies.size(), 1);
    QTest::qWait(Settled);
    QCOMPARE(world.platform.desktopCopies.size(), 1);
}

void tst_frmChronelDesktop::modeFollowsTheCompositorInPlace()
{
    ClockWorld world({{QStringLiteral("Start/Left"), QStringLiteral("1207.5")}});
    frmChronel& clock = *world.clock;
    const QPoint place = clock.pos();
    QPixmap desktop(1024, 768);
    desktop.fill(Qt::darkGreen);
    world.platform.desktop = desktop;
    world.platform.desktopCopies.clear();

    world.platform.composited = true;
    world.platform.desktopChange();
    QTRY_VERIFY(Translucent(clock));
    QVERIFY(clock.isVisible());
    QCOMPARE(clock.pos(), place);
    QVERIFY(clock.picChronel->Surface().isNull());
    QCOMPARE(world.platform.desktopCopies.size(), 0);

    world.platform.composited = false;
    // Not at once: the window manager may still show the translucent
    // window's frame. A look 300 ms after the translucent window went, due
    // before the clock's own wait ends however late both come, finds no copy
    // and the window hidden; it stays hidden until its copy shows it.
    HideCounter events;
    clock.installEventFilter(&events);
    int copiesMeanwhile = -1;
    bool shownMeanwhile = true;
    events.onFirstHide = [&] {
        QTimer::singleShot(300, Qt::PreciseTimer, &clock, [&] {
            copiesMeanwhile = int(world.platform.desktopCopies.size());
            shownMeanwhile = clock.isVisible();
        });
    };
    int showsBeforeTheCopy = -1;
    world.platform.onCopyDesktop = [&] {
        if (showsBeforeTheCopy < 0)
            showsBeforeTheCopy = events.shows;
    };
    world.platform.desktopChange();
    QTRY_VERIFY(!Translucent(clock));
    QTRY_COMPARE(world.platform.desktopCopies, (QList<QRect>{QRect(place, QSize(1024, 768))}));
    QTRY_VERIFY(copiesMeanwhile != -1);
    QCOMPARE(copiesMeanwhile, 0);
    QVERIFY(!shownMeanwhile);
    QCOMPARE(showsBeforeTheCopy, 0);
    QVERIFY(!Translucent(clock));
    QVERIFY(clock.isVisible());
    QCOMPARE(clock.pos(), place);
    QCOMPARE(clock.WindowLeft(), 1207.5);
    QCOMPARE(clock.picChronel->Surface().toImage().pixelColor(0, 0), QColor(Qt::darkGreen));
    // The clock skipped the taskbar at each showing of a new native window.
    QCOMPARE(world.platform.desktopKeeps, 3);
}

QTEST_MAIN(tst_frmChronelDesktop)
#include "tst_frmChronelDesktop.moc"
