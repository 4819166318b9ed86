/*
 * Drives the alarm settings dialog with simulated mouse and key input over a fake platform, then
 * compares its widgets, the settings it wrote and the outcome it left in the shared context. A
 * test seeds context_->settings first and calls Open() afterwards, so that the dialog starts from
 * those values; pressing OK carries them back. Where a click opens a second modal window, the
 * click does not return until that window closes, so the code acting on that window is queued with
 * WhenModalOpens before the click.
 */
#include "dialogs/frmAlarm.h"

#include "clock/frmChronel.h"
#include "dialogs/frmMessage.h"
#include "dialogs/frmSelect.h"
#include "model/SettingsStore.h"
#include "tests/support/DesignClockWindow.h"
#include "tests/support/FakePlatform.h"
#include "ui/ChronelContext.h"
#include "ui/InterfaceLook.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The clock window as the store sees it on a first start.
// Runs `act` on the modal window that the next call opens, once its loop
// runs; not at all once `scope` is gone.
void WhenModalOpens(QObject* scope, const std::function<void(QWidget*)>& act)
{
    // A zero timer waits for an event loop, and the next one to run is the modal window's own,
    // inside the click. The lambda copies `act`, because the caller's temporary is gone by then;
    // locals that `act` holds by reference must still be alive. The active modal widget is looked
    // up when the timer fires, not when it is set.
    QTimer::singleShot(0, scope, [act] { act(QApplication::activeModalWidget()); });
}

} // namespace

class tst_frmAlarm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void firstStartRows();
    void designLayout();
    void messagesFitTheirBoxes_data();
    void messagesFitTheirBoxes();
    void headingsShareOneLine();
    void storedValues_data();
    void storedValues();
    void scrollBarsShowTwoDigitsAndIgnoreTheDraggedThumb();
    void untickKeepsTheRowAndDisablesIt();
    void testPlaysOrBeepsThenShowsTheMessageModally_data();
    void testPlaysOrBeepsThenShowsTheMessageModally();
    void referTakesTheChoosersPath_data();
    void referTakesTheChoosersPath();
    void chooserPlacement_data();
    void chooserPlacement();
    void chooserKeepsToTheClocksMonitor_data();
    void chooserKeepsToTheClocksMonitor();
    void closing_data();
    void closing();
    void tabOrder();

private:
    std::unique_ptr<frmAlarm> Open();

    // Declared ahead of context_, which is built on it: members are destroyed in reverse order, so
    // the context goes first.
    std::unique_ptr<FakePlatform> platform_;
    std::unique_ptr<ChronelContext> context_;
};

void tst_frmAlarm::initTestCase()
{
    // The look belongs to the application object, so installing it once, before the first test,
    // covers the dialogs opened later. The font checks below depend on it.
    InstallInterfaceLook(*qobject_cast<QApplication*>(QCoreApplication::instance()));
}

// Qt Test runs this before each test function and again before each data row, so edited settings
// and recorded platform calls do not carry over from one row to the next.
void tst_frmAlarm::init()
{
    platform_ = std::make_unique<FakePlatform>();
    context_ = std::make_unique<ChronelContext>(*platform_);
    DesignClockWindow window;
    // The new store is empty, so loading yields the first-start values: row 0 ticked at 11:55 with
    // a message, the other rows unticked at 12:00. The two 15s are twips per pixel, the scale the
    // layout checks use as well.
    SettingsStore(platform_->store, 15, 15).LoadSettings(context_->settings, window);
}

// Uses show(), which returns at once, where exec() would block the test. The caller owns the
// dialog, and it is destroyed at the end of the test while the context still exists.
std::unique_ptr<frmAlarm> tst_frmAlarm::Open()
{
    auto dialog = std::make_unique<frmAlarm>(*context_);
    dialog->show();
    return dialog;
}

void tst_frmAlarm::firstStartRows()
{
    const auto dialog = Open();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("アラーム設定"));
    // Indexed by row in the loop, so the list needs an entry for each of the AlarmCount rows.
    const QStringList captions{QStringLiteral("１"), QStringLiteral("２"), QStringLiteral("３"),
                               QStringLiteral("４"), QStringLiteral("５")};
    for (int row = 0; row < AlarmCount; ++row) {
        const bool first = row == 0;
        QCOMPARE(dialog->chkAlarm[row]->text(), captions[row]);
        QCOMPARE(dialog->chkAlarm[row]->isChecked(), first);
        // The tick box stays usable in an unticked row; otherwise the row could not be switched on
        // again.
        QVERIFY(dialog->chkAlarm[row]->isEnabled());
        QCOMPARE(dialog->lblHour[row]->text(), first ? QStringLiteral("11") : QStringLiteral("12"));
        QCOMPARE(dialog->lblMinute[row]->text(), first ? QStringLiteral("55") : QStringLiteral("00"));
        // Label and scroll bar are compared separately because they hold the time in different
        // forms: minute 0 is the number 0 in the bar but the text "00" in the label.
        QCOMPARE(dialog->scrHour[row]->value(), first ? 11 : 12);
        QCOMPARE(dialog->scrMinute[row]->value(), first ? 55 : 0);
        QCOMPARE(dialog->txtMessage[row]->text(), first ? QStringLiteral("お昼になりま～す！！") : QString());
        QCOMPARE(dialog->txtWave[row]->text(), QString());
        for (QWidget* control : std::initializer_list<QWidget*>{
                 dialog->lblHour[row], dialog->scrHour[row], dialog->lblMinute[row], dialog->scrMinute[row],
                 dialog->txtMessage[row], dialog->txtWave[row], dialog->cmdRefer[row], dialog->cmdTest[row]})
            QCOMPARE(control->isEnabled(), first);
    }
}

void tst_frmAlarm::designLayout()
{
    const auto dialog = Open();
    // Positions are given in twips and converted at 15 to the pixel, so 8940 x 4335 becomes 596 x
    // 289 pixels. Values that do not divide evenly, such as 1836 (122.4 pixels), pass through
    // Twips on the expected side, which leaves the rounding to that class.
    const Twips twips(15, 15);
    QCOMPARE(dialog->size(), twips.Size(8940, 4335));
    QCOMPARE(dialog->chkAlarm[2]->geometry(), twips.Rect(144, 1836, 480, 408));
    QCOMPARE(dialog->lblHour[0]->geometry(), twips.Rect(720, 432, 1092, 336));
    QCOMPARE(dialog->txtWave[0]->geometry(), twips.Rect(5292, 432, 1992, 360));
    // The rows are not uniform: this label is 372 twips high and the one in row 0 is 336. That is
    // why the samples come from different rows and one row's geometry cannot be derived from
    // another's.
    QCOMPARE(dialog->lblMinute[4]->geometry(), twips.Rect(1836, 3168, 1092, 372));
    QCOMPARE(dialog->scrMinute[4]->geometry(), twips.Rect(1836, 3528, 1092, 228));
    QCOMPARE(dialog->cmdTest[3]->geometry(), twips.Rect(8100, 2484, 735, 375));
    QCOMPARE(dialog->cmdOK->geometry(), twips.Rect(6156, 3780, 1380, 444));
    QCOMPARE(dialog->cmdCancel->geometry(), twips.Rect(7560, 3780, 1272, 444));
    // The bar's value is the hour or minute itself, so the maxima 23 and 59 are what keep a chosen
    // time valid.
    QCOMPARE(dialog->scrHour[1]->maximum(), 23);
    QCOMPARE(dialog->scrHour[1]->pageStep(), 5);
    QCOMPARE(dialog->scrMinute[1]->maximum(), 59);
    QCOMPARE(dialog->scrMinute[1]->pageStep(), 10);
    QCOMPARE(dialog->chkAlarm[0]->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    QCOMPARE(dialog->chkAlarm[0]->font().pointSizeF(), 9.0);
    QCOMPARE(dialog->cmdRefer[0]->font().pointSizeF(), 10.5);
    QCOMPARE(dialog->Label3->font().pointSizeF(), 10.5);
    QCOMPARE(dialog->Label3->text(), QStringLiteral("ﾒｯｾｰｼﾞ"));
    // Being the default button is what lets Enter in a text box press OK, which closing() relies
    // on.
    QVERIFY(dialog->cmdOK->isDefault());
}

// The text boxes keep their design widths and show a message of ten
// full-width characters whole, in rows of either height.
void tst_frmAlarm::messagesFitTheirBoxes_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::newRow("the default message") << 0 << QStringLiteral("お昼になりま～す！！");
    QTest::newRow("ten kanji in a taller row") << 3 << QStringLiteral("十時から第二会議室へ");
}

void tst_frmAlarm::messagesFitTheirBoxes()
{
    QFETCH(int, row);
    QFETCH(QString, text);
    const auto dialog = Open();
    QLineEdit& box = *dialog->txtMessage[row];
    box.setText(text);
    // 2316 twips are 154.4 pixels; a box widened to make the text fit would fail here, before the
    // text is measured.
    QCOMPARE(box.width(), Twips(15, 15).X(2316));
    // Inside the frame, Qt keeps 2 pixels on either side of the text.
    QStyleOptionFrame frame;
    frame.initFrom(&box);
    const int inside = box.style()->subElementRect(QStyle::SE_LineEditContents, &frame, &box).width() - 2 * 2;
    // A line edit scrolls text that is wider than its inside, which would hide part of the
    // message. On failure the output gives the needed and the available width.
    QVERIFY2(box.fontMetrics().horizontalAdvance(box.text()) <= inside,
             qPrintable(QStringLiteral("%1 > %2").arg(box.fontMetrics().horizontalAdvance(box.text())).arg(inside)));
    // Its glyphs come from the design face's own Japanese font.
    QVERIFY(QFontInfo(box.font()).family().startsWith(QStringLiteral("IPA")));
}

// The four captions over the columns stand on one line, though their boxes
// differ in height.
void tst_frmAlarm::headingsShareOneLine()
{
    const auto dialog = Open();
    QList<int> tops;
    for (const QLabel* heading : {dialog->Label2, dialog->Label4, dialog->Label3, dialog->Label5}) {
        // Asks the style where the text lands inside the label, since alignment and box height
        // both shift it.
        const QRect text = heading->style()->itemTextRect(heading->fontMetrics(), heading->contentsRect(),
                                                          int(heading->alignment()), true, heading->text());
        // y() counts from the parent and text.top() from the label, so their sum can be compared
        // between labels. A box at 10 with its text 4 lower and a box at 8 with its text 6 lower
        // both give 14.
        tops << heading->y() + text.top();
        QCOMPARE(heading->font().pointSizeF(), 10.5);
    }
    QCOMPARE(tops, QList<int>(4, tops.first()));
}

// `alarmTime` is the string in the settings, `hour` and `minute` are what the row shows for it,
// and `storedTime` is what OK writes back. OK therefore normalises odd strings even if the user
// touches nothing.
void tst_frmAlarm::storedValues_data()
{
    QTest::addColumn<int>("alarmSet");
    QTest::addColumn<QString>("alarmTime");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");
    QTest::addColumn<QString>("storedTime");
    QTest::newRow("seconds dropped") << 1 << "07:05:30" << true << "07" << "05" << "07:05:00";
    // Seconds are cut off, not rounded: 23:59:59 stays in minute 59 and does not roll over to
    // 00:00. The row is unticked, yet its time is rewritten as well.
    QTest::newRow("last minute of the day") << 0 << "23:59:59" << false << "23" << "59" << "23:59:00";
    QTest::newRow("loose digits") << 1 << " 7: 5" << true << "07" << "05" << "07:05:00";
    // 24 and 60 each lie one past their range and turn into 00; they are not clamped to 23 and 59.
    QTest::newRow("out of range") << 1 << "24:60:00" << true << "00" << "00" << "00:00:00";
    QTest::newRow("no numbers") << 1 << "ab:cd:ef" << true << "00" << "00" << "00:00:00";
    QTest::newRow("empty") << 1 << "" << true << "00" << "00" << "00:00:00";
    QTest::newRow("negative") << 1 << "-1:-5" << true << "00" << "00" << "00:00:00";
    // A row counts as ticked for the value 1 alone. Both 2 and -1 show as unticked, and OK then
    // stores them as 0.
    QTest::newRow("AlarmSet 2") << 2 << "06:30:00" << false << "06" << "30" << "06:30:00";
    QTest::newRow("AlarmSet -1") << -1 << "06:30:00" << false << "06" << "30" << "06:30:00";
}

void tst_frmAlarm::storedValues()
{
    QFETCH(int, alarmSet);
    QFETCH(QString, alarmTime);
    QFETCH(bool, checked);
    QFETCH(QString, hour);
    QFETCH(QString, minute);
    QFETCH(QString, storedTime);
    context_->settings.AlarmSet[3] = static_cast<qint16>(alarmSet);
    context_->settings.AlarmTime[3] = alarmTime;
    context_->settings.AlarmWave[3] = QStringLiteral("/snd/a.wav");
    const auto dialog = Open();
    QCOMPARE(dialog->chkAlarm[3]->isChecked(), checked);
    QCOMPARE(dialog->txtWave[3]->isEnabled(), checked);
    QCOMPARE(dialog->lblHour[3]->text(), hour);
    QCOMPARE(dialog->lblMinute[3]->text(), minute);
    // toInt() reads base 10, so "07" is 7 and the leading zero does no harm.
    QCOMPARE(dialog->scrHour[3]->value(), hour.toInt());
    QCOMPARE(dialog->scrMinute[3]->value(), minute.toInt());

    // OK writes back the untouched rows too, hence the later check that row 0 still reads
    // 11:55:00.
    QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    QCOMPARE(context_->settings.AlarmSet[3], checked ? 1 : 0);
    QCOMPARE(context_->settings.AlarmTime[3], storedTime);
    QCOMPARE(context_->settings.AlarmWave[3], QStringLiteral("/snd/a.wav"));
    QCOMPARE(context_->settings.AlarmTime[0], QStringLiteral("11:55:00"));
    QCOMPARE(context_->appState.MenuResult, MenuOutcome::SettingsChanged);
}

void tst_frmAlarm::scrollBarsShowTwoDigitsAndIgnoreTheDraggedThumb()
{
    // Row 2 is unticked by default, and its disabled scroll bars would not take the key presses
    // below.
    context_->settings.AlarmSet[2] = 1;
    const auto dialog = Open();
    QScrollBar* hour = dialog->scrHour[2];
    hour->setValue(7);
    QCOMPARE(dialog->lblHour[2]->text(), QStringLiteral("07"));

    // While the thumb is dragged nothing follows it; the release completes the move.
    hour->setSliderDown(true);
    // Moves the thumb without releasing it, so the label has to stay at 07. The position 20 is
    // passed through on the way to 9 and must not show up at any point.
    hour->setSliderPosition(20);
    QCOMPARE(dialog->lblHour[2]->text(), QStringLiteral("07"));
    hour->setSliderPosition(9);
    hour->setSliderDown(false);
    QCOMPARE(dialog->lblHour[2]->text(), QStringLiteral("09"));

    // The keys move by the small and the large step, the arrows the way they point.
    QTest::keyClick(hour, Qt::Key_Right);
    // Starting from the 9 left by the release: right gives 10, and two steps left give 08.
    QCOMPARE(dialog->lblHour[2]->text(), QStringLiteral("10"));
    QTest::keyClick(hour, Qt::Key_Left);
    QTest::keyClick(hour, Qt::Key_Left);
    QCOMPARE(dialog->lblHour[2]->text(), QStringLiteral("08"));
    // The minute starts at 0 and the page step is 10, so one Page Down shows 10. With the hour at
    // 8, OK then stores 08:10:00.
    QTest::keyClick(dialog->scrMinute[2], Qt::Key_PageDown);
    QCOMPARE(dialog->lblMinute[2]->text(), QStringLiteral("10"));

    QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    QCOMPARE(context_->settings.AlarmTime[2], QStringLiteral("08:10:00"));
    QCOMPARE(context_->settings.AlarmSet[2], 1);
}

void tst_frmAlarm::untickKeepsTheRowAndDisablesIt()
{
    // Gives the row a path, so that the test can tell whether unticking loses it.
    context_->settings.AlarmWave[0] = QStringLiteral("/snd/昼.wav");
    const auto dialog = Open();
    QTest::mouseClick(dialog->chkAlarm[0], Qt::LeftButton);
    QVERIFY(!dialog->chkAlarm[0]->isChecked());
    QVERIFY(dialog->chkAlarm[0]->isEnabled());
    for (QWidget* control : std::initializer_list<QWidget*>{
             dialog->lblHour[0], dialog->scrHour[0], dialog->lblMinute[0], dialog->scrMinute[0],
             dialog->txtMessage[0], dialog->txtWave[0], dialog->cmdRefer[0], dialog->cmdTest[0]})
        QVERIFY(!control->isEnabled());
    QCOMPARE(dialog->txtMessage[0]->text(), QStringLiteral("お昼になりま～す！！"));

    // Unticking changes the stored AlarmSet to 0 and nothing else in the row: time, message and
    // path are saved from the disabled controls, so ticking the row later brings them back.
    QTest::keyClick(dialog->cmdOK, Qt::Key_Return);
    QCOMPARE(context_->settings.AlarmSet[0], 0);
    QCOMPARE(context_->settings.AlarmTime[0], QStringLiteral("11:55:00"));
    QCOMPARE(context_->settings.AlarmMessage[0], QStringLiteral("お昼になりま～す！！"));
    QCOMPARE(context_->settings.AlarmWave[0], QStringLiteral("/snd/昼.wav"));
}

// `sound` is the exact entry the fake platform records. The path alone decides between playing and
// beeping; the message has no influence on that.
void tst_frmAlarm::testPlaysOrBeepsThenShowsTheMessageModally_data()
{
    QTest::addColumn<QString>("wave");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("sound");
    QTest::newRow("nothing: only the beep") << "" << "" << "Beep";
    QTest::newRow("sound only") << "/snd/a.wav" << "" << "PlaySoundFile /snd/a.wav";
    QTest::newRow("message with the beep") << "" << "起きて" << "Beep";
    QTest::newRow("sound and message") << "/snd/a.wav" << "起きて" << "PlaySoundFile /snd/a.wav";
}

void tst_frmAlarm::testPlaysOrBeepsThenShowsTheMessageModally()
{
    QFETCH(QString, wave);
    QFETCH(QString, message);
    QFETCH(QString, sound);
    context_->settings.AlarmSet[1] = 1;
    // Differs from the text typed below, so the test fails if the button takes the message from
    // the settings and not from the text box.
    context_->settings.AlarmMessage[1] = QStringLiteral("stored, not shown");
    const auto dialog = Open();
    dialog->txtWave[1]->setText(wave);
    dialog->txtMessage[1]->setText(message);

    QString shown;
    bool soundFirst = false;
    WhenModalOpens(dialog.get(), [&](QWidget* modal) {
        // Taken while the message window is open: the list must already hold the one sound, which
        // proves that the sound was started before the window appeared.
        soundFirst = platform_->calls == QStringList{sound};
        if (auto* window = qobject_cast<frmMessage*>(modal)) {
            for (const QLabel* label : window->findChildren<QLabel*>())
                if (label->text() == message)
                    shown = label->text();
            // Ends the window's loop; without this the click below would not return.
            window->close();
        }
    });
    QTest::mouseClick(dialog->cmdTest[1], Qt::LeftButton);
    QCOMPARE(platform_->calls, QStringList{sound});
    // With an empty message `shown` keeps its null string, which compares equal to the empty one.
    QCOMPARE(shown, message);
    if (!message.isEmpty())
        QVERIFY(soundFirst);
    // The dialog reacts again once the message window has closed.
    QVERIFY(dialog->isVisible());
    QVERIFY(!QApplication::activeModalWidget());
}

// `typed` goes into the chooser's box and `wave` is what the alarm row must show afterwards. OK
// takes over even an empty box and so clears the path, while the other two ways out keep /old.wav.
void tst_frmAlarm::referTakesTheChoosersPath_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("wave");
    QTest::addColumn<int>("chooserResult");
    QTest::newRow("OK") << "ok" << "/snd/鐘.wav" << "/snd/鐘.wav" << 1;
    QTest::newRow("OK with an empty box") << "ok" << "" << "" << 1;
    QTest::newRow("Cancel") << "cancel" << "/snd/鐘.wav" << "/old.wav" << 0;
    QTest::newRow("title bar") << "close" << "/snd/鐘.wav" << "/old.wav" << 0;
}

void tst_frmAlarm::referTakesTheChoosersPath()
{
    QFETCH(QString, action);
    QFETCH(QString, typed);
    QFETCH(QString, wave);
    QFETCH(int, chooserResult);
    context_->settings.AlarmSet[4] = 1;
    context_->settings.AlarmWave[4] = QStringLiteral("/old.wav");
    context_->appState.ChooserResult = 7;  // set to 0 before the chooser opens
    const auto dialog = Open();

    // Turns null when the chooser is destroyed, which the test uses to check that the dialog does
    // not keep it around.
    QPointer<frmSelect> chooser;
    // Matches no expected result, so a callback that finds no chooser shows up as a failure.
    int resultWhileOpen = -1;
    WhenModalOpens(dialog.get(), [&](QWidget* modal) {
        chooser = qobject_cast<frmSelect*>(modal);
        if (!chooser)
            return;
        resultWhileOpen = context_->appState.ChooserResult;
        chooser->txtPath->setText(typed);
        if (action == QStringLiteral("ok"))
            QTest::mouseClick(chooser->cmdOK, Qt::LeftButton);
        else if (action == QStringLiteral("cancel"))
            QTest::mouseClick(chooser->cmdCancel, Qt::LeftButton);
        else
            chooser->close();
    });
    QTest::mouseClick(dialog->cmdRefer[4], Qt::LeftButton);
    // A deleteLater() waits for control to return to an event loop, and none runs here after the
    // click. Delivering the pending deletions by hand lets the QPointer check see their effect.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(resultWhileOpen, 0);
    QCOMPARE(context_->appState.ChooserResult, chooserResult);
    QCOMPARE(dialog->txtWave[4]->text(), wave);
    QVERIFY(chooser.isNull());
    // The chosen path has reached the text box alone; the settings keep the old one until the
    // alarm dialog itself is confirmed.
    QCOMPARE(context_->settings.AlarmWave[4], QStringLiteral("/old.wav"));
}

void tst_frmAlarm::chooserPlacement_data()
{
    // The alarm dialog stands at 1500, 1500 twips; the chooser's outer size
    // is 5295 x 3375 plus a frame of 1 + 1 by 20 + 1 pixels: 5325 x 3690.
    // The edges met exactly are the placement rule's own table.
    QTest::addColumn<QSize>("screen"); // pixels
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::newRow("fits") << QSize(1024, 768) << 2500.0 << 2500.0;
    // The chooser first tries 1000 twips right of and below the dialog, at 2500, 2500. A screen of
    // 412 pixels ends at 6180 twips, but the chooser would end at 2500 + 3690 = 6190, so its top
    // moves to 200 and its left stays.
    QTest::newRow("past the bottom") << QSize(1024, 412) << 2500.0 << 200.0;
    // 466 pixels are 6990 twips and the chooser would reach 2500 + 5325 = 7825, so here the left
    // alone moves, to 500.
    QTest::newRow("past the right") << QSize(466, 768) << 500.0 << 2500.0;
    // The screen ends at 3000 twips both ways. Even the moved position runs past it, and it is
    // used all the same.
    QTest::newRow("still past after the moves") << QSize(200, 200) << 500.0 << 200.0;
}

void tst_frmAlarm::chooserPlacement()
{
    QFETCH(QSize, screen);
    QFETCH(double, left);
    QFETCH(double, top);
    platform_->screenAreas = {QRect(QPoint(0, 0), screen)};
    const QPoint clientOffset(1, 20);
    platform_->windowFrame = QMargins(clientOffset.x(), clientOffset.y(), 1, 1);
    const auto dialog = Open();
    // setGeometry() places the client area, so the frame's left and top are added to put the outer
    // corner at pixel 100, 100, which is 1500, 1500 twips. The callback subtracts the same offset
    // to get back to an outer corner.
    dialog->setGeometry(QRect(QPoint(100, 100) + clientOffset, dialog->size()));

    QPoint placed;
    WhenModalOpens(dialog.get(), [&](QWidget* modal) {
        placed = modal->geometry().topLeft() - clientOffset;
        modal->close();
    });
    QTest::mouseClick(dialog->cmdRefer[0], Qt::LeftButton);
    QCOMPARE(placed, Twips(15, 15).Point(left, top));
}

// The edges of the clock's monitor count, not the primary's: in each row the
// chooser would pass the primary's edge, but fits on the clock's monitor.
void tst_frmAlarm::chooserKeepsToTheClocksMonitor_data()
{
    QTest::addColumn<QRect>("monitor");   // pixels, beside the primary of 1024 x 768
    QTest::addColumn<QPointF>("clock");   // twips
    QTest::addColumn<QPoint>("dialog");   // the alarm dialog's outer corner, pixels
    QTest::addColumn<QPointF>("chooser"); // twips
    // The primary ends at 1024 x 15 = 15360 twips and this monitor at 34560. The chooser would
    // span 17500 to 22825: past the first edge, within the second, so it keeps its usual offset of
    // 1000.
    QTest::newRow("right of the primary")
        << QRect(1024, 0, 1280, 800) << QPointF(20000, 1500) << QPoint(1100, 100) << QPointF(17500, 2500);
    QTest::newRow("below the primary")
        << QRect(0, 768, 1024, 768) << QPointF(1500, 15000) << QPoint(100, 800) << QPointF(2500, 13000);
}

void tst_frmAlarm::chooserKeepsToTheClocksMonitor()
{
    QFETCH(QRect, monitor);
    QFETCH(QPointF, clock);
    QFETCH(QPoint, dialog);
    QFETCH(QPointF, chooser);
    platform_->screenAreas = {QRect(0, 0, 1024, 768), monitor};
    const QPoint clientOffset(1, 20);
    platform_->windowFrame = QMargins(clientOffset.x(), clientOffset.y(), 1, 1);
    // This window is neither loaded nor shown; its position, set before the chooser opens, is what
    // picks the monitor.
    frmChronel clockWindow(*context_);
    clockWindow.SetWindowLeft(clock.x());
    clockWindow.SetWindowTop(clock.y());
    const auto alarm = Open();
    alarm->setGeometry(QRect(dialog + clientOffset, alarm->size()));

    QPoint placed;
    WhenModalOpens(alarm.get(), [&](QWidget* modal) {
        placed = modal->geometry().topLeft() - clientOffset;
        modal->close();
    });
    QTest::mouseClick(alarm->cmdRefer[0], Qt::LeftButton);
    QCOMPARE(placed, Twips(15, 15).Point(chooser.x(), chooser.y()));
}

void tst_frmAlarm::closing_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("written");
    QTest::newRow("Cancel") << "cancel" << false;
    QTest::newRow("Esc") << "escape" << false;
    QTest::newRow("title bar") << "close" << false;
    QTest::newRow("OK") << "ok" << true;
    QTest::newRow("Enter") << "enter" << true;
    // By default Qt lets a focused push button in a dialog take over Enter. These two rows hold
    // the dialog to pressing OK from any focus they try.
    QTest::newRow("Enter with the focus on ｷｬﾝｾﾙ presses OK") << "enter on cancel" << true;
    QTest::newRow("Enter with the focus on ﾃｽﾄ presses OK") << "enter on test" << true;
}

void tst_frmAlarm::closing()
{
    QFETCH(QString, action);
    QFETCH(bool, written);
    // A copy by value, so later writes to the context do not reach it.
    const Settings before = context_->settings;
    const auto dialog = Open();
    dialog->txtMessage[0]->setText(QStringLiteral("changed"));
    dialog->txtMessage[0]->setFocus();
    if (action == QStringLiteral("cancel"))
        QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
    else if (action == QStringLiteral("escape"))
        QTest::keyClick(dialog->txtMessage[0], Qt::Key_Escape);
    else if (action == QStringLiteral("close"))
        dialog->close();
    else if (action == QStringLiteral("ok"))
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    else if (action.startsWith(QStringLiteral("enter on "))) {
        // Row 0 is ticked by default, so its test button is enabled and can take the focus.
        QPushButton* focused = action.endsWith(QStringLiteral("cancel")) ? dialog->cmdCancel : dialog->cmdTest[0];
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_Return);
    }
    else
        QTest::keyClick(dialog->txtMessage[0], Qt::Key_Return);

    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), written ? QDialog::Accepted : QDialog::Rejected);
    QCOMPARE(context_->appState.MenuResult, written ? MenuOutcome::SettingsChanged : MenuOutcome::Nothing);
    QCOMPARE(context_->settings.AlarmMessage[0], written ? QStringLiteral("changed") : before.AlarmMessage[0]);
    // Holds for OK as well: the default times already end in :00, so writing them back gives the
    // same strings.
    QCOMPARE(context_->settings.AlarmTime, before.AlarmTime);
    QCOMPARE(context_->settings.AlarmSet, before.AlarmSet);
    // No sound was requested, which for "enter on test" proves that the focused button was not
    // pressed.
    QVERIFY(platform_->calls.isEmpty());
}

void tst_frmAlarm::tabOrder()
{
    const auto dialog = Open();
    // Row by row, seven controls each, then the two buttons. Most rows are unticked here, so the
    // order includes disabled controls that Tab would skip at the moment.
    QList<QWidget*> expected;
    for (int row = 0; row < AlarmCount; ++row)
        expected << dialog->chkAlarm[row] << dialog->scrHour[row] << dialog->scrMinute[row]
                 << dialog->txtMessage[row] << dialog->txtWave[row] << dialog->cmdRefer[row] << dialog->cmdTest[row];
    expected << dialog->cmdOK << dialog->cmdCancel;
    QList<QWidget*> chain;
    QWidget* widget = expected.first();
    // The focus chain is a ring, so the walk ends on returning to its first widget; testing at the
    // top of the loop would stop it before it began.
    do {
        // The ring also links widgets that Tab does not stop at, such as labels, and these are
        // left out of the comparison.
        if (widget->focusPolicy() & Qt::TabFocus)
            chain << widget;
        widget = widget->nextInFocusChain();
    } while (widget != expected.first());
    QCOMPARE(chain, expected);
}

// Creates the QApplication that initTestCase() casts to, then runs the slots. The moc file is
// included because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_frmAlarm)
#include "tst_frmAlarm.moc"
