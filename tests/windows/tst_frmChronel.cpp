#include "clock/BackdropSurface.h"
#include "dialogs/frmMenu.h"
#include "model/ClockFace.h"
#include "model/TextForms.h"
#include "model/TickSchedule.h"
#include "tests/support/ClockWorld.h"
#include "ui/ClockFaceLabel.h"
#include "ui/WindowStyle.h"

#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <algorithm>

// The clock window on the fake platform: start-up, layout, tick, backdrop
// and closing.
class tst_frmChronel : public QObject {
    Q_OBJECT

private slots:
    void firstStartSavesEveryKeyAndPlacesTheWindow();
    void storeIsWrittenBackOnceTheWindowIsUp_data();
    void storeIsWrittenBackOnceTheWindowIsUp();
    void secondInstanceLeavesTheStoreAlone();
    void anUnsavedStoreIsToldOnceWithoutWaiting_data();
    void anUnsavedStoreIsToldOnceWithoutWaiting();
    void windowIsLabelPlusShadow_data();
    void windowIsLabelPlusShadow();
    void appearanceReachesTheLabels();
    void tickSleepsToTheNextSecondThatMatters_data();
    void tickSleepsToTheNextSecondThatMatters();
    void redrawsOnlyWhenTheLastDigitChanges();
    void nextMinuteRedrawsOnlyForANewLastDigit_data();
    void nextMinuteRedrawsOnlyForANewLastDigit();
    void firstTickAfterALayoutShowsTheCurrentText();
    void tickShowsWhatTheClockReads_data();
    void tickShowsWhatTheClockReads();
    void eachSecondIsCheckedOnce_data();
    void eachSecondIsCheckedOnce();
    void wakeUpCatchesUpAtOnce_data();
    void wakeUpCatchesUpAtOnce();
    void tickAtMidnightShowsOneInstant();
    void secondsWorkedOutAheadShowWhatTheWindowPaints_data();
    void secondsWorkedOutAheadShowWhatTheWindowPaints();
    void aSecondKeepsOnlyWhatItsDigitsDidNotShowBefore_data();
    void aSecondKeepsOnlyWhatItsDigitsDidNotShowBefore();
    void companionPaths_data();
    void companionPaths();
    void captureCopiesAScreenSizedBlockFromTheWindow_data();
    void captureCopiesAScreenSizedBlockFromTheWindow();
    void captureFillsTheSurfaceAndAFailedCopyKeepsIt();
    void firstTickComesOnceTheWindowIsUp();
    void closingSavesClosesHelpAndEnds_data();
    void closingSavesClosesHelpAndEnds();
};

namespace {

// The width and height in pixels a label of the clock's font gives `text`.
QSize LabelSize(const QWidget& like, const QString& text)
{
    QLabel label;
    label.setFont(like.font());
    label.setText(text);
    label.adjustSize();
    return label.size();
}

// Takes every exposure of the window it filters.
class NoExposures : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Expose; }
};

} // namespace

void tst_frmChronel::firstStartSavesEveryKeyAndPlacesTheWindow()
{
    ClockWorld world;
    QVERIFY(world.StartWrittenBack());
    QCOMPARE(world.platform.store.values.size(), 40);
    QCOMPARE(world.platform.store.values.value(QStringLiteral("Font/Name")), QStringLiteral("Arial"));
    QCOMPARE(world.platform.store.values.value(QStringLiteral("Font/Size")), QStringLiteral("14"));
    QCOMPARE(world.platform.store.values.value(QStringLiteral("Font/Color")), QStringLiteral("16776960"));
    QCOMPARE(world.platform.store.values.value(QStringLiteral("Font/ShadowColor")), QStringLiteral("8421376"));
    QCOMPARE(world.clock->WindowLeft(), 80.0);
    QCOMPARE(world.clock->WindowTop(), 80.0);
    QCOMPARE(world.clock->pos(), QPoint(5, 5));
    QVERIFY(world.clock->isVisible());
    QCOMPARE(world.clock->DragCountdown, qint16(-1));
    QCOMPARE(world.clock->windowTitle(), QStringLiteral("Chronel"));
    QVERIFY(world.clock->windowFlags() & Qt::FramelessWindowHint);
}

void tst_frmChronel::storeIsWrittenBackOnceTheWindowIsUp_data()
{
    QTest::addColumn<bool>("covered");
    QTest::newRow("a window the desktop shows") << false;
    // Below the other windows, a clock can be covered whole: nothing of it
    // is exposed.
    QTest::newRow("a window nothing of which is exposed") << true;
}

// The window shows the place and the face the store holds before the store
// is written back: the user does not wait for the disk.
void tst_frmChronel::storeIsWrittenBackOnceTheWindowIsUp()
{
    QFETCH(bool, covered);
    FakePlatform platform;
    platform.store.values = {{QStringLiteral("Start/Left"), QStringLiteral("1500")},
                             {QStringLiteral("Font/Size"), QStringLiteral("20")}};
    ChronelContext context(platform);
    frmChronel clock(context);
    QVERIFY(clock.Load());
    QVERIFY(clock.isVisible());
    QCOMPARE(clock.pos(), QPoint(100, 5));
    QCOMPARE(clock.lblChronel->font().pointSize(), 20);
    QCOMPARE(platform.store.commits, 0);
    QCOMPARE(platform.store.values.size(), 2);
    // Taken before the clock sees it: the window stays unexposed.
    NoExposures unexposed;
    if (covered)
        clock.windowHandle()->installEventFilter(&unexposed);
    else
        QVERIFY(QTest::qWaitForWindowExposed(&clock));
    QTRY_COMPARE(platform.store.commits, 1);
    QCOMPARE(platform.store.values.size(), 40);
    QCOMPARE(platform.store.values.value(QStringLiteral("Start/Left")), QStringLiteral("1500"));
    QCOMPARE(platform.store.values.value(QStringLiteral("Font/Size")), QStringLiteral("20"));
}

void tst_frmChronel::secondInstanceLeavesTheStoreAlone()
{
    FakePlatform platform;
    platform.previousInstance = true;
    ChronelContext context(platform);
    frmChronel clock(context);
    QVERIFY(!clock.Load());
    const QString message = QStringLiteral("Chronel は、既に起動されています");
    QCOMPARE(platform.calls, QStringList{QStringLiteral("MessageBox %1 [0] ").arg(message)});
    // The help tells a user what they see.
    QFile help(qEnvironmentVariable("CHRONEL_SOURCE_DIR") + QStringLiteral("/resources/chronel.hlp"));
    QVERIFY(help.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(help.readAll()).contains(QStringLiteral("「%1」と表示し").arg(message)));
    QVERIFY(platform.store.values.isEmpty());
    QVERIFY(platform.store.saveOrder.isEmpty());
    QCOMPARE(platform.store.commits, 0);
    QVERIFY(!clock.isVisible());
}

void tst_frmChronel::anUnsavedStoreIsToldOnceWithoutWaiting_data()
{
    QTest::addColumn<bool>("savesAtStart");
    QTest::addColumn<bool>("savesLater");
    QTest::addColumn<int>("noticesAtStart");
    QTest::addColumn<int>("notices");
    QTest::newRow("a store that takes every save") << true << true << 0 << 0;
    QTest::newRow("a store that cannot be written from the start") << false << false << 1 << 1;
    QTest::newRow("a store that can no longer be written") << true << false << 0 << 1;
}

void tst_frmChronel::anUnsavedStoreIsToldOnceWithoutWaiting()
{
    QFETCH(bool, savesAtStart);
    QFETCH(bool, savesLater);
    QFETCH(int, noticesAtStart);
    QFETCH(int, notices);
    const QString notice = QStringLiteral(
        "ShowNotice 設定を保存できません。設定ファイルに書き込めないため、変更した設定は次の起動に残りません。");
    FakePlatform platform;
    platform.store.commitSucceeds = savesAtStart;
    ChronelContext context(platform);
    frmChronel clock(context);
    QVERIFY(clock.Load());
    QTRY_COMPARE(platform.store.commits, 1);
    QCOMPARE(platform.calls.count(notice), noticesAtStart);
    platform.store.commitSucceeds = savesLater;
    for (int menuCycle = 0; menuCycle < 3; ++menuCycle)
        clock.ApplySettingsChanged();
    clock.Unload();
    QCOMPARE(platform.calls.count(notice), notices);
    // Nothing waits for the user: no modal message box.
    QVERIFY(platform.calls.filter(QStringLiteral("MessageBox")).isEmpty());
}

void tst_frmChronel::windowIsLabelPlusShadow_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("shadowPixelsX");
    QTest::addColumn<QString>("shadowPixelsY");
    QTest::addColumn<int>("shadowTwipsX");
    QTest::addColumn<int>("shadowTwipsY");
    QTest::newRow("defaults: date and time") << "4" << "2" << "2" << 30 << 30;
    QTest::newRow("shadow 30 x 45 twips") << "4" << "2" << "3" << 30 << 45;
    QTest::newRow("time alone") << "0" << "2" << "2" << 30 << 30;
    QTest::newRow("every part") << "7" << "2" << "2" << 30 << 30;
    // A shadow up and to the left would cut the text off: held to none.
    QTest::newRow("shadow up and left") << "1" << "-1" << "-2" << 0 << 0;
}

void tst_frmChronel::windowIsLabelPlusShadow()
{
    QFETCH(QString, format);
    QFETCH(QString, shadowPixelsX);
    QFETCH(QString, shadowPixelsY);
    QFETCH(int, shadowTwipsX);
    QFETCH(int, shadowTwipsY);
    ClockWorld world({{QStringLiteral("Other/Format"), format},
                      {QStringLiteral("Start/ShadowX"), shadowPixelsX},
                      {QStringLiteral("Start/ShadowY"), shadowPixelsY}});
    frmChronel& clock = *world.clock;
    const QSize label = LabelSize(*clock.lblChronel, SizingTemplate(format.toShort()));
    QCOMPARE(clock.WindowWidth(), label.width() * 15.0 + shadowTwipsX);
    QCOMPARE(clock.WindowHeight(), label.height() * 15.0 + shadowTwipsY);
    QCOMPARE(clock.size(), QSize(label.width() + shadowTwipsX / 15, label.height() + shadowTwipsY / 15));
    QCOMPARE(clock.picChronel->geometry(), QRect(QPoint(0, 0), clock.size()));
    QCOMPARE(clock.lblChronel->pos(), QPoint(0, 0));
    QCOMPARE(clock.lblShadow->pos(), QPoint(shadowTwipsX / 15, shadowTwipsY / 15));
    const QString caption = DisplayCaption(FormatClockText(format.toShort(), QStringLiteral("13:05:09"),
                                                           world.platform.now));
    QCOMPARE(clock.lblChronel->text(), caption);
    QCOMPARE(clock.lblShadow->text(), caption);
}

void tst_frmChronel::appearanceReachesTheLabels()
{
    ClockWorld world({{QStringLiteral("Font/Name"), QStringLiteral("ＭＳ ゴシック")},
                      {QStringLiteral("Font/Size"), QStringLiteral("20")},
                      {QStringLiteral("Font/Bold"), QStringLiteral("1")},
                      {QStringLiteral("Font/Color"), QStringLiteral("255")},
                      {QStringLiteral("Font/ShadowColor"), QStringLiteral("16711680")},
                      {QStringLiteral("Other/3D"), QStringLiteral("0")}});
    const frmChronel& clock = *world.clock;
    for (const ClockFaceLabel* label : {clock.lblChronel, clock.lblShadow}) {
        QCOMPARE(label->font().family(), QStringLiteral("ＭＳ ゴシック"));
        QCOMPARE(label->font().pointSizeF(), 20.0);
        QVERIFY(label->font().bold());
        QVERIFY(!label->font().italic());
    }
    QCOMPARE(TextColor(*clock.lblChronel), 0x0000FFu);
    QCOMPARE(TextColor(*clock.lblShadow), 0xFF0000u);
    QVERIFY(clock.lblShadow->isHidden());
    QVERIFY(clock.lblChronel->isVisible());

    // The clock text lies in front of its shadow.
    const QObjectList& stack = clock.picChronel->children();
    QVERIFY(stack.indexOf(clock.lblChronel) > stack.indexOf(clock.lblShadow));
}

void tst_frmChronel::tickSleepsToTheNextSecondThatMatters_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QTime>("tick");
    QTest::addColumn<int>("sleep");
    QTest::addColumn<bool>("repeats"); // second by second
    QTest::addColumn<int>("first");    // the first sleep, from 13:05:09.000
    const int nextSecond = TickPhaseOffset;
    const int nextMinute = 51'000 + TickPhaseOffset;
    QTest::newRow("seconds shown: the next second")
        << QStringLiteral("5") << QTime(13, 5, 9, 10) << 1000 << true << nextSecond;
    QTest::newRow("just off the phase: the next second")
        << QStringLiteral("5") << QTime(13, 5, 9, 12) << 1000 << true << nextSecond;
    QTest::newRow("a late tick comes back to the phase")
        << QStringLiteral("1") << QTime(13, 5, 9, 300) << 710 << false << nextSecond;
    QTest::newRow("no seconds: the next minute")
        << QStringLiteral("4") << QTime(13, 5, 9, 10) << 51'000 << false << nextMinute;
    QTest::newRow("no seconds: the hourly signal")
        << QStringLiteral("0") << QTime(13, 59, 50, 10) << 7000 << false << nextMinute;
    QTest::newRow("AM/PM alone: the next minute")
        << QStringLiteral("2") << QTime(13, 5, 9, 10) << 51'000 << false << nextMinute;
}

// The fake clock stands at 13:05:09.000 at the start: the first tick lies just
// after that second, or after the next minute's where no seconds show.
void tst_frmChronel::tickSleepsToTheNextSecondThatMatters()
{
    QFETCH(QString, format);
    QFETCH(QTime, tick);
    QFETCH(int, sleep);
    QFETCH(bool, repeats);
    QFETCH(int, first);
    ClockWorld world({{QStringLiteral("Other/Format"), format}, {QStringLiteral("Other/Signal"), QStringLiteral("1")}});
    QTimer& timer = *world.clock->timChronel;
    QVERIFY(timer.isActive());
    QVERIFY(timer.isSingleShot());
    QCOMPARE(timer.timerType(), Qt::PreciseTimer);
    QCOMPARE(timer.interval(), first);
    world.platform.SetNow(QDateTime(world.platform.now.date(), tick));
    world.clock->RedrawTick();
    QCOMPARE(timer.interval(), sleep);
    QCOMPARE(timer.isSingleShot(), !repeats);
}

void tst_frmChronel::redrawsOnlyWhenTheLastDigitChanges()
{
    ClockWorld world({{QStringLiteral("Other/Format"), QStringLiteral("1")}});
    frmChronel& clock = *world.clock;
    const QString marker = QStringLiteral("unchanged");
    const auto tickAt = [&](int h, int m, int s) {
        world.platform.SetNow(QDateTime(world.platform.now.date(), QTime(h, m, s)));
        clock.RedrawTick();
    };

    tickAt(13, 5, 9);
    QCOMPARE(clock.LastDigit, qint16(9));
    QCOMPARE(clock.lblChronel->text(), QStringLiteral("13:05:09 "));
    clock.lblChronel->setText(marker);
    clock.lblShadow->setText(marker);
    const QSize size = clock.size();

    tickAt(13, 5, 9); // the same second read again (a tick after a wake-up)
    QCOMPARE(clock.lblChronel->text(), marker);
    QCOMPARE(clock.lblShadow->text(), marker);

    tickAt(13, 5, 10);
    QCOMPARE(clock.LastDigit, qint16(0));
    QCOMPARE(clock.lblChronel->text(), QStringLiteral("13:05:10 "));
    QCOMPARE(clock.lblShadow->text(), QStringLiteral("13:05:10 "));
    QCOMPARE(clock.size(), size);
    QCOMPARE(world.platform.desktopCopies.size(), 1); // the start-up capture alone
}

// Without seconds the clock looks at the last digit of a new minute: the
// same digit as the one recorded draws nothing, however far the time went.
void tst_frmChronel::nextMinuteRedrawsOnlyForANewLastDigit_data()
{
    QTest::addColumn<QTime>("next");
    QTest::addColumn<QString>("shown");
    const QString unchanged = QStringLiteral("unchanged");
    QTest::newRow("13:15 after 13:05: the same 5") << QTime(13, 15, 0) << unchanged;
    QTest::newRow("13:16 after 13:05") << QTime(13, 16, 0) << QStringLiteral("13:16 ");
    QTest::newRow("14:05 after 13:05: the same 5") << QTime(14, 5, 0) << unchanged;
}

void tst_frmChronel::nextMinuteRedrawsOnlyForANewLastDigit()
{
    QFETCH(QTime, next);
    QFETCH(QString, shown);
    ClockWorld world({{QStringLiteral("Other/Format"), QStringLiteral("0")}});
    frmChronel& clock = *world.clock;
    world.platform.SetNow(QDateTime(world.platform.now.date(), QTime(13, 5, 30)));
    clock.RedrawTick();
    QCOMPARE(clock.LastDigit, qint16(5));
    QCOMPARE(clock.lblChronel->text(), QStringLiteral("13:05 "));
    clock.lblChronel->setText(QStringLiteral("unchanged"));

    world.platform.SetNow(QDateTime(world.platform.now.date(), next));
    clock.RedrawTick();
    QCOMPARE(clock.lblChronel->text(), shown);
    QCOMPARE(clock.LastDigit, qint16(next.minute() % 10));
}

// The first tick after a layout draws the text even when its last digit is
// the one recorded before: here the minute's 5, recorded in the format
// without seconds, is the last digit of 13:05:15 in the format with them.
void tst_frmChronel::firstTickAfterALayoutShowsTheCurrentText()
{
    ClockWorld world;
    frmChronel& clock = *world.clock;
    const QDate today = world.platform.now.date();
    world.platform.SetNow(QDateTime(today, QTime(13, 5, 9)));
    clock.RedrawTick();
    QCOMPARE(clock.LastDigit, qint16(5));

    world.context.settings.FormatCode = 1;
    world.platform.SetNow(QDateTime(today, QTime(13, 5, 14, 900)));
    clock.LayoutClock();
    world.platform.SetNow(QDateTime(today, QTime(13, 5, 15, 20)));
    clock.RedrawTick();
    QCOMPARE(clock.lblChronel->text(), QStringLiteral("13:05:15 "));
    QCOMPARE(clock.lblShadow->text(), QStringLiteral("13:05:15 "));
}

// A tick builds the text only when the second or minute it shows has
// changed, also when the clock was set to another day or hour.
void tst_frmChronel::tickShowsWhatTheClockReads_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QDateTime>("first");
    QTest::addColumn<QDateTime>("then");
    const QDate day(1997, 7, 7);
    QTest::newRow("later in the same minute") << "4" << QDateTime(day, QTime(13, 5, 9)) << QDateTime(day, QTime(13, 5, 40));
    QTest::newRow("the next minute") << "4" << QDateTime(day, QTime(13, 5, 59)) << QDateTime(day, QTime(13, 6, 0));
    QTest::newRow("a day and a minute later")
        << "4" << QDateTime(day, QTime(13, 5, 9)) << QDateTime(day.addDays(1), QTime(13, 6, 20));
    QTest::newRow("an hour and a minute back")
        << "4" << QDateTime(day, QTime(13, 5, 9)) << QDateTime(day, QTime(12, 4, 30));
    QTest::newRow("noon turns the half of the day")
        << "6" << QDateTime(day, QTime(11, 59, 59)) << QDateTime(day, QTime(12, 0, 0));
    QTest::newRow("with seconds, the next second")
        << "5" << QDateTime(day, QTime(13, 5, 9)) << QDateTime(day, QTime(13, 5, 10));
}

void tst_frmChronel::tickShowsWhatTheClockReads()
{
    QFETCH(QString, format);
    QFETCH(QDateTime, first);
    QFETCH(QDateTime, then);
    ClockWorld world({{QStringLiteral("Other/Format"), format}});
    const auto shown = [&](const QDateTime& instant) {
        return DisplayCaption(FormatClockText(format.toShort(), TimeText(instant), instant));
    };
    world.platform.SetNow(first);
    world.clock->RedrawTick();
    QCOMPARE(world.clock->lblChronel->text(), shown(first));
    world.platform.SetNow(then);
    world.clock->RedrawTick();
    QCOMPARE(world.clock->lblChronel->text(), shown(then));
    QCOMPARE(world.clock->lblShadow->text(), shown(then));
}

// Each tick reads the clock once. A second is checked at the first tick that
// reads it and never again; seconds a late tick skipped are checked then, and
// after a longer gap (a suspend, the clock set forward) an alarm of the last
// ten minutes rings once, late.
void tst_frmChronel::eachSecondIsCheckedOnce_data()
{
    QTest::addColumn<QList<QTime>>("ticks");
    QTest::addColumn<QStringList>("calls");
    // The default alarm at 11:55:00 beeps (its message goes to the message window).
    const QStringList alarm{QStringLiteral("Beep")};
    const QStringList signal{QStringLiteral("PlaySoundFile /opt/chronel/chronel.wav")};
    QTest::newRow("on time") << QList<QTime>{{11, 54, 59}, {11, 55, 0}} << alarm;
    QTest::newRow("the alarm second read by three ticks")
        << QList<QTime>{{11, 54, 59}, {11, 55, 0, 20}, {11, 55, 0, 400}, {11, 55, 0, 990}} << alarm;
    QTest::newRow("alarm second skipped") << QList<QTime>{{11, 54, 59}, {11, 55, 1}} << alarm;
    QTest::newRow("five seconds late") << QList<QTime>{{11, 54, 55}, {11, 55, 1}} << alarm;
    QTest::newRow("slept over it: late, once") << QList<QTime>{{11, 50, 0}, {11, 58, 0}, {11, 58, 1}} << alarm;
    QTest::newRow("slept over it, then set back over it: late, once")
        << QList<QTime>{{11, 50, 0}, {11, 58, 0}, {11, 54, 58}, {11, 55, 0}, {11, 55, 1}} << alarm;
    QTest::newRow("slept over it long ago: silent") << QList<QTime>{{11, 40, 0}, {12, 5, 1}} << QStringList{};
    QTest::newRow("clock set back over it") << QList<QTime>{{11, 55, 3}, {11, 54, 58}} << QStringList{};
    QTest::newRow("signal second skipped") << QList<QTime>{{12, 59, 56}, {12, 59, 58}} << signal;
    QTest::newRow("the signal second read twice") << QList<QTime>{{12, 59, 56}, {12, 59, 57}, {12, 59, 57, 500}}
                                                  << signal;
    QTest::newRow("slept over the signal: no late signal") << QList<QTime>{{12, 55, 0}, {13, 1, 0}} << QStringList{};
    // A time service may step the wall clock back a second just after it.
    QTest::newRow("stepped back a second after the alarm: once")
        << QList<QTime>{{11, 54, 59}, {11, 55, 0}, {11, 54, 59, 500}, {11, 55, 0, 500}, {11, 55, 1}} << alarm;
    QTest::newRow("stepped back a second after the signal: once")
        << QList<QTime>{{12, 59, 56}, {12, 59, 57}, {12, 59, 56, 500}, {12, 59, 57, 500}, {12, 59, 58}} << signal;
}

void tst_frmChronel::eachSecondIsCheckedOnce()
{
    QFETCH(QList<QTime>, ticks);
    QFETCH(QStringList, calls);
    ClockWorld world;
    const QDate today = world.platform.now.date();
    world.platform.SetNow(QDateTime(today, ticks.takeFirst()));
    world.clock->RedrawTick();
    world.platform.calls.clear();
    for (const QTime& tick : std::as_const(ticks)) {
        world.platform.SetNow(QDateTime(today, tick));
        world.clock->RedrawTick();
    }
    QCOMPARE(world.platform.calls, calls);
}

void tst_frmChronel::wakeUpCatchesUpAtOnce_data()
{
    QTest::addColumn<bool>("bySetClock");
    QTest::newRow("resume from a suspend") << false;
    QTest::newRow("wall clock set") << true;
}

// After a suspend, or when the wall clock is set, the clock does not wait for
// its timer, which slept with the machine or sleeps to the next minute: the
// news itself shows the time and rings what fell into the gap. Nothing
// listens for either before the first tick.
void tst_frmChronel::wakeUpCatchesUpAtOnce()
{
    QFETCH(bool, bySetClock);
    ClockWorld world;
    std::function<void()>& news = bySetClock ? world.platform.clockSet : world.platform.resume;
    QVERIFY(!news);
    const QDate today = world.platform.now.date();
    world.platform.SetNow(QDateTime(today, QTime(11, 50, 0, 20)));
    world.clock->RedrawTick();
    QVERIFY(news);
    world.platform.calls.clear();

    world.platform.SetNow(QDateTime(today, QTime(11, 57, 30, 640)));
    news();
    QCOMPARE(world.platform.calls, QStringList{QStringLiteral("Beep")});
    QCOMPARE(world.clock->lblChronel->text(), DisplayCaption(FormatClockText(4, TimeText(world.platform.now),
                                                                              world.platform.now)));
    QCOMPARE(world.clock->timChronel->interval(), 29'360 + TickPhaseOffset);
}

// A tick that reads the clock as the day turns shows the date and the time of
// the same instant: never the old day's date with the new day's time.
void tst_frmChronel::tickAtMidnightShowsOneInstant()
{
    ClockWorld world({{QStringLiteral("Other/Format"), QStringLiteral("5")}});
    const QDateTime lastMoment(QDate(1997, 7, 7), QTime(23, 59, 59, 999));
    const QDateTime newDay(QDate(1997, 7, 8), QTime(0, 0));
    const auto shown = [](const QDateTime& instant) {
        return DisplayCaption(FormatClockText(5, TimeText(instant), instant));
    };
    world.platform.SetNow(lastMoment);
    world.platform.laterNows = {newDay, newDay};
    world.clock->RedrawTick();
    QCOMPARE(world.clock->lblChronel->text(), shown(lastMoment));
    world.clock->RedrawTick();
    QCOMPARE(world.clock->lblChronel->text(), shown(newDay));
    QCOMPARE(world.clock->lblShadow->text(), shown(newDay));
}

void tst_frmChronel::secondsWorkedOutAheadShowWhatTheWindowPaints_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<QTime>("start");
    QTest::addColumn<bool>("secondsStay"); // in the same place in the last minute
    QTest::newRow("digits of one width") << QStringLiteral("Liberation Mono") << QTime(13, 4, 57) << true;
    // The clock's own face: "11" is kerned, and the text narrower then; the
    // next second widens it again.
    QTest::newRow("kerned digits") << QStringLiteral("Arial") << QTime(13, 4, 11) << true;
    QTest::newRow("a new day's name moves the seconds") << QStringLiteral("Arial") << QTime(23, 58, 57) << false;
}

// Second after second, into a third minute, the pictures shown put up what
// labels given the text at once paint, also where a label takes another
// size. A second worked out ahead lays neither label out where its picture
// is kept: only the first of a minute does. The next minute's seconds come
// from the pictures kept, unless they moved.
void tst_frmChronel::secondsWorkedOutAheadShowWhatTheWindowPaints()
{
    QFETCH(QString, face);
    QFETCH(QTime, start);
    QFETCH(bool, secondsStay);
    const QMap<QString, QString> settings{{QStringLiteral("Other/Format"), QStringLiteral("5")},
                                          {QStringLiteral("Font/Name"), face}};
    ClockWorld world(settings);
    world.platform.keepsPictures = true;
    frmChronel& clock = *world.clock;
    ClockWorld reference(settings);
    const auto shownAt = [&reference](const QDateTime& now) {
        const QString caption = DisplayCaption(FormatClockText(5, TimeText(now), now));
        reference.clock->lblChronel->setText(caption);
        reference.clock->lblShadow->setText(caption);
        return reference.clock->grab().toImage();
    };
    const QDateTime first(world.platform.now.date(), start);
    world.platform.SetNow(first);
    clock.RedrawTick();
    QImage screen = shownAt(first);
    QCOMPARE(clock.grab().toImage(), screen);
    const QDateTime lastMinute = first.addSecs(2 * 60 - start.second());
    // Wider than the label at any size.
    const QRect everyRun(0, 0, 2 * clock.width(), clock.height());
    for (QDateTime now = first.addSecs(1); now <= lastMinute.addSecs(7); now = now.addSecs(1)) {
        const QString at = now.time().toString();
        const QString laidOut = clock.lblChronel->RunsWithin(everyRun);
        const auto inWindow = [&clock](const ClockFaceLabel* label) {
            return QRegion(QRect(label->mapTo(&clock, QPoint(0, 0)), label->size()));
        };
        const QRegion labelsBefore = inWindow(clock.lblChronel) + inWindow(clock.lblShadow);
        const qsizetype shows = world.platform.pictureShows.size();
        const int kept = world.platform.picturesKept;
        const QImage shown = shownAt(now);
        world.platform.SetNow(now);
        clock.RedrawTick();
        QCOMPARE(clock.lblChronel->size(), reference.clock->lblChronel->size());
        QCOMPARE(clock.lblShadow->size(), reference.clock->lblShadow->size());
        const bool keptAnew = world.platform.picturesKept != kept;
        if (clock.lblChronel->RunsWithin(everyRun) != laidOut)
            QVERIFY2(now.time().second() == 0 || keptAnew, qPrintable(at));
        if (secondsStay && now > lastMinute)
            QVERIFY2(!keptAnew, qPrintable(at));
        QCOMPARE(world.platform.pictureShows.size(), shows + 1);
        // For a second worked out ahead, the toolkit repaints nothing of
        // what a label's new size uncovers or takes in: the pictures hold it.
        const QRegion resized = labelsBefore ^ (inWindow(clock.lblChronel) + inWindow(clock.lblShadow));
        QRegion pictured;
        QPainter painter(&screen);
        for (const auto& [at, picture] : world.platform.picturesShown.sliced(shows)) {
            pictured += QRect(at, picture.size());
            painter.drawImage(at, picture);
        }
        painter.end();
        QVERIFY2(now.time().second() == 0 || (resized - pictured).isEmpty(), qPrintable(at));
        QVERIFY2(screen == shown, qPrintable(at));
        QVERIFY2(clock.grab().toImage() == shown, qPrintable(at));
    }
}

void tst_frmChronel::aSecondKeepsOnlyWhatItsDigitsDidNotShowBefore_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("points");
    QTest::newRow("digits of one width") << QStringLiteral("Liberation Mono") << QStringLiteral("250");
    QTest::newRow("the clock's own face, kerned") << QStringLiteral("Arial") << QStringLiteral("250");
    QTest::newRow("larger") << QStringLiteral("Arial") << QStringLiteral("500");
}

// Once the units have come round in a minute, a second of a large face puts
// its units' digit up from the pictures kept of it: what it keeps anew is
// what the tens beside them add, as their shadow reaching in, not a picture
// of all it changes. So what the server holds for a minute, and what each
// new second costs, is a few digits' worth, not sixty. (A small face puts
// each second up by one picture: secondsWorkedOutAheadShowWhatTheWindowPaints.)
void tst_frmChronel::aSecondKeepsOnlyWhatItsDigitsDidNotShowBefore()
{
    QFETCH(QString, face);
    QFETCH(QString, points);
    ClockWorld world({{QStringLiteral("Other/Format"), QStringLiteral("5")},
                      {QStringLiteral("Font/Name"), face},
                      {QStringLiteral("Font/Size"), points}});
    world.platform.keepsPictures = true;
    const QDateTime first(world.platform.now.date(), QTime(13, 4, 0));
    world.platform.SetNow(first);
    world.clock->RedrawTick();
    for (int second = 1; second < 60; ++second) {
        const qint64 kept = world.platform.pixelsKept;
        const qsizetype shows = world.platform.picturesShown.size();
        world.platform.SetNow(first.addSecs(second));
        world.clock->RedrawTick();
        qint64 shown = 0;
        for (const auto& picture : world.platform.picturesShown.sliced(shows))
            shown += qint64(picture.second.width()) * picture.second.height();
        QVERIFY(shown > 0);
        // "11" kerned puts its units elsewhere than the other ones.
        if (second > 11 && second % 10 != 0)
            QVERIFY2((world.platform.pixelsKept - kept) * 2 < shown, qPrintable(QString::number(second)));
    }
}

void tst_frmChronel::companionPaths_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("wave");
    QTest::addColumn<QString>("help");
    QTest::newRow("a folder") << "/opt/chronel" << "/opt/chronel/chronel.wav" << "/opt/chronel/chronel.hlp";
    QTest::newRow("the root") << "/" << "/chronel.wav" << "/chronel.hlp";
    QTest::newRow("a folder with a trailing separator") << "/home/u/" << "/home/u/chronel.wav" << "/home/u/chronel.hlp";
}

void tst_frmChronel::companionPaths()
{
    QFETCH(QString, directory);
    QFETCH(QString, wave);
    QFETCH(QString, help);
    FakePlatform platform;
    platform.currentDirectory = directory;
    ChronelContext context(platform);
    frmChronel clock(context);
    QVERIFY(clock.Load());
    QCOMPARE(clock.SignalWavePath, wave);
    QCOMPARE(context.appState.HelpFilePath, help);
}

void tst_frmChronel::captureCopiesAScreenSizedBlockFromTheWindow_data()
{
    QTest::addColumn<double>("twipsPerPixel");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QList<QRect>>("screens"); // pixels, the primary first
    QTest::addColumn<QRect>("block");
    const QList<QRect> one{QRect(0, 0, 1024, 768)};
    const QList<QRect> two{QRect(0, 0, 1024, 768), QRect(1024, 0, 1280, 1024)};
    QTest::newRow("96 DPI at the default place") << 15.0 << "80" << "80" << one << QRect(5, 5, 1024, 768);
    QTest::newRow("120 DPI at the default place") << 12.0 << "80" << "80" << one << QRect(7, 7, 1024, 768);
    QTest::newRow("halves go to the even pixel") << 15.0 << "37.5" << "52.5" << one << QRect(2, 4, 1024, 768);
    QTest::newRow("half a pixel below row 6") << 15.0 << "80" << "97.5" << one << QRect(5, 6, 1024, 768);
    QTest::newRow("halves at 120 DPI") << 12.0 << "54" << "66" << one << QRect(4, 6, 1024, 768);
    QTest::newRow("partly off the screen's top left")
        << 15.0 << "-300" << "-150" << one << QRect(-20, -10, 1024, 768);
    // The screen is the one the clock stands on.
    QTest::newRow("on the second, larger screen") << 15.0 << "18000" << "1500" << two << QRect(1200, 100, 1280, 1024);
    QTest::newRow("across the edge, mostly on the primary")
        << 15.0 << "13800" << "1500" << two << QRect(920, 100, 1024, 768);
}

void tst_frmChronel::captureCopiesAScreenSizedBlockFromTheWindow()
{
    QFETCH(double, twipsPerPixel);
    QFETCH(QString, left);
    QFETCH(QString, top);
    QFETCH(QList<QRect>, screens);
    QFETCH(QRect, block);
    ClockWorld world({{QStringLiteral("Start/Left"), left}, {QStringLiteral("Start/Top"), top}}, twipsPerPixel,
                     screens);
    QCOMPARE(world.platform.desktopCopies, QList<QRect>{block});
    // The window stands where its copy was taken: the text shows the desktop
    // that lies under it, not the row next to it.
    QCOMPARE(world.clock->pos(), block.topLeft());
}

void tst_frmChronel::captureFillsTheSurfaceAndAFailedCopyKeepsIt()
{
    FakePlatform platform;
    QPixmap desktop(1024, 768);
    desktop.fill(Qt::darkGreen);
    platform.desktop = desktop;
    bool hiddenDuringCopy = false;
    ChronelContext context(platform);
    frmChronel clock(context);
    platform.onCopyDesktop = [&] { hiddenDuringCopy = clock.isHidden(); };
    QVERIFY(clock.Load());
    QVERIFY(hiddenDuringCopy);
    QVERIFY(clock.isVisible());
    QCOMPARE(clock.picChronel->Surface().size(), clock.size());
    QCOMPARE(clock.picChronel->Surface().toImage().pixelColor(0, 0), QColor(Qt::darkGreen));

    // Outside the text the window shows the copy; the text is cyan over its
    // teal shadow.
    const QImage shown = clock.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.pixelColor(shown.width() - 1, 0), QColor(Qt::darkGreen));
    int cyan = 0;
    int teal = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            cyan += shown.pixel(x, y) == qRgb(0, 255, 255);
            teal += shown.pixel(x, y) == qRgb(0, 128, 128);
        }
    }
    QVERIFY(cyan > 50);
    QVERIFY(teal > 10);

    platform.desktop = QPixmap();
    clock.CaptureBackdrop();
    QCOMPARE(clock.picChronel->Surface().toImage().pixelColor(0, 0), QColor(Qt::darkGreen));
    QVERIFY(clock.isVisible());
}

// The copy of the desktop runs pending events while the window is hidden. The
// first tick works out its minute and listens to the system bus: it must not
// come among them, ahead of the first window.
void tst_frmChronel::firstTickComesOnceTheWindowIsUp()
{
    FakePlatform platform;
    // Halfway into its second: the first tick is due at once.
    platform.now = QDateTime(QDate(2026, 12, 21), QTime(10, 0, 0, 500));
    ChronelContext context(platform);
    frmChronel clock(context);
    QVERIFY(clock.Load());
    QVERIFY(!platform.resume);
    QTRY_VERIFY(platform.resume);
}

void tst_frmChronel::closingSavesClosesHelpAndEnds_data()
{
    QTest::addColumn<bool>("bySession");
    QTest::newRow("the window is closed") << false;
    QTest::newRow("the session ends") << true;
}

void tst_frmChronel::closingSavesClosesHelpAndEnds()
{
    QFETCH(bool, bySession);
    ClockWorld world;
    QSignalSpy ended(world.clock.get(), &frmChronel::ProgramEnded);
    world.clock->SetWindowLeft(1234);
    world.platform.calls.clear();
    const int commits = world.platform.store.commits;
    if (bySession)
        world.platform.sessionEnd();
    else
        world.clock->close();
    QCOMPARE(world.platform.store.commits, commits + 1);
    QCOMPARE(world.platform.store.values.value(QStringLiteral("Start/Left")), QStringLiteral("1234"));
    QCOMPARE(world.platform.calls, QStringList{QStringLiteral("WinHelp 2 /opt/chronel/chronel.hlp")});
    QCOMPARE(ended.size(), 1);
    QVERIFY(!world.clock->timChronel->isActive());
    // Closing the help needs no menu host; none was made just for that.
    const QWidgetList windows = QApplication::topLevelWidgets();
    QVERIFY(std::none_of(windows.begin(), windows.end(), [](QWidget* w) { return qobject_cast<frmMenu*>(w); }));
}

QTEST_MAIN(tst_frmChronel)
#include "tst_frmChronel.moc"
