/*
 * Drives the dialog frmSet through its child widgets, found by object name, against a fake
 * platform that records calls as text. Most cases build an OpenDialog, move scroll bars or press
 * buttons, then compare the labels, the bar values, the recorded calls, the dialog's result and
 * the MenuResult in the shared context. Qt Test runs each function ending in _data first and feeds
 * its rows to the function of the same name through QFETCH. The fake's clock is set before the
 * dialog is built, because the fields are a snapshot of it. Answers to setting the clock come at
 * once, or are held until a case releases them.
 */
#include "dialogs/frmSet.h"
#include "tests/support/FakePlatform.h"
#include "ui/ChronelContext.h"
#include "ui/InterfaceLook.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QtTest>

#include <memory>

namespace {

// The order is hour, minute, second, year, month, day, the same as in scrollBars. The expected
// lists, the moves column and the field index all count on it, so reordering one list means
// reordering the other and the rows.
const QStringList valueLabels{QStringLiteral("lblHour"), QStringLiteral("lblMinute"), QStringLiteral("lblSecond"),
                              QStringLiteral("lblYear"), QStringLiteral("lblMonth"),  QStringLiteral("lblDay")};
const QStringList scrollBars{QStringLiteral("scrHour"), QStringLiteral("scrMinute"), QStringLiteral("scrSecond"),
                             QStringLiteral("scrYear"), QStringLiteral("scrMonth"),  QStringLiteral("scrDay")};

// Decodes the literals as UTF-8, so that Japanese text in a row compares equal to the QString the
// fake recorded.
QStringList Texts(std::initializer_list<const char*> utf8)
{
    QStringList texts;
    for (const char* text : utf8)
        texts << QString::fromUtf8(text);
    return texts;
}

// The record of the box for an invalid date or time. The trailing space belongs to the recorded
// text and has to stay, since the lists are compared exactly.
QString InvalidValueBox()
{
    return QStringLiteral("MessageBox 正しい値を入力してください！ [0] ");
}

// The dialog opened on the fake platform's clock, as the menu shows it.
struct OpenDialog {
    // The clock is set first because the dialog fills its fields from it when it opens. Showing
    // the dialog gives the later isVisible checks a meaning: without it, a dialog that OK had
    // closed and one never opened would look the same.
    explicit OpenDialog(const QDateTime& now)
    {
        fake.SetNow(now);
        dialog = std::make_unique<frmSet>(context);
        dialog->show();
    }

    // Finds a descendant of the dialog by type and object name. A missing control ends the whole
    // run through qFatal, naming the control, instead of dereferencing null. The dialog owns the
    // result, so the reference is dead once the dialog is reset.
    template <class Control>
    Control& control(const QString& name) const
    {
        auto* found = dialog->findChild<Control*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return *found;
    }

    // Hands out a mutable bar even from a const OpenDialog, since constness does not reach through
    // the unique_ptr. That is why cases can hold a const OpenDialog and still move its bars.
    QScrollBar& bar(const QString& name) const { return control<QScrollBar>(name); }

    // Delivers press and release directly to the button. Unless the fake holds its answers, the
    // whole exchange with the platform is over when this returns, so cases check the calls on the
    // next line.
    void click(const QString& button) const { QTest::mouseClick(&control<QPushButton>(button), Qt::LeftButton); }

    QStringList labels() const
    {
        QStringList texts;
        for (const QString& name : valueLabels)
            texts << control<QLabel>(name).text();
        return texts;
    }

    // Read apart from labels() because the two can disagree: a clock in 1970 shows "1970" while
    // the year bar stands at 1995.
    QList<int> values() const
    {
        QList<int> numbers;
        for (const QString& name : scrollBars)
            numbers << bar(name).value();
        return numbers;
    }

    // The order of these members matters. The context keeps a reference to the fake and the dialog
    // is built on the context, so they are made in this order and destroyed in reverse, the dialog
    // first.
    FakePlatform fake;
    ChronelContext context{fake};
    std::unique_ptr<frmSet> dialog;
};

// Every field but the year is a single digit, so a label that lost its leading zero fails the
// comparison.
const QDateTime july7th1997(QDate(1997, 7, 7), QTime(9, 5, 7));

} // namespace

// Qt Test finds the cases through the meta-object, so a function runs only if it is declared among
// the private slots.
class tst_frmSet : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void controlsStandAtTheirTwips_data();
    void controlsStandAtTheirTwips();
    void resetCaptionsStayClearOfTheirBoxes_data();
    void resetCaptionsStayClearOfTheirBoxes();
    void scrollBarsHoldTheirFields_data();
    void scrollBarsHoldTheirFields();
    void opensWithTheClock_data();
    void opensWithTheClock();
    void labelFollowsItsScrollBar_data();
    void labelFollowsItsScrollBar();
    void labelWaitsForTheThumbToBeReleased();
    void resetTouchesOnlyItsField_data();
    void resetTouchesOnlyItsField();
    void okSetsTimeThenDate_data();
    void okSetsTimeThenDate();
    void enterPressesOkWhateverHasTheFocus();
    void refusalKeepsTheDialogOpen_data();
    void refusalKeepsTheDialogOpen();
    void okAgainAfterARefusal();
    void cancelSetsNothing_data();
    void cancelSetsNothing();
    void staysPutWhileTheSystemAnswers();
    void waitsForEachAnswerWithoutBlocking_data();
    void waitsForEachAnswerWithoutBlocking();
    void answerAfterTheDialogIsGoneGoesNowhere();
};

// Called once before the first case, so the look is installed before any dialog is built and
// measured. The cast relies on QTEST_MAIN having created a QApplication and not a plain
// QCoreApplication.
void tst_frmSet::initTestCase()
{
    InstallInterfaceLook(*qobject_cast<QApplication*>(QCoreApplication::instance()));
}

// Positions are x, y, width and height in twips. They need not divide evenly: 435 twips at 12 per
// pixel is 36.25 pixels, so the rounding is left to Twips instead of being written into the rows.
void tst_frmSet::controlsStandAtTheirTwips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Label2") << "Label2" << QRect(780, 120, 435, 255) << "時";
    QTest::newRow("Label5") << "Label5" << QRect(3480, 1140, 435, 315) << "日";
    QTest::newRow("cmdSecond") << "cmdSecond" << QRect(2940, 420, 615, 375) << "ﾘｾｯﾄ";
    QTest::newRow("lblMonth") << "lblMonth" << QRect(1890, 1410, 1095, 345) << "07";
    QTest::newRow("scrYear") << "scrYear" << QRect(690, 1740, 1068, 252) << QString();
    QTest::newRow("cmdOK") << "cmdOK" << QRect(1920, 2310, 1125, 435) << "OK";
    QTest::newRow("cmdCancel") << "cmdCancel" << QRect(3120, 2310, 1035, 435) << "ｷｬﾝｾﾙ";
}

void tst_frmSet::controlsStandAtTheirTwips()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, caption);
    FakePlatform fake;
    // An inch has 1440 twips, so 12 per pixel means 120 DPI. The scale is set before the dialog is
    // constructed, and the geometry is read without showing it.
    fake.twipsPerPixelX = 12;
    fake.twipsPerPixelY = 12;
    fake.SetNow(july7th1997);
    ChronelContext context(fake);
    frmSet dialog(context);
    const Twips scale(12, 12);

    QCOMPARE(dialog.windowTitle(), QStringLiteral("時計合わせ"));
    QCOMPARE(dialog.size(), scale.Size(4350, 2925));
    auto* control = dialog.findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), scale.Rect(twips.x(), twips.y(), twips.width(), twips.height()));
    // The cast gives null for another kind of widget, so a row's caption is compared only for a
    // label or a button; for a scroll bar it is ignored.
    if (auto* label = qobject_cast<QLabel*>(control))
        QCOMPARE(label->text(), caption);
    if (auto* button = qobject_cast<QPushButton*>(control))
        QCOMPARE(button->text(), caption);
}

// Each reset button overlaps its value box by 15 twips, as designed; its
// caption keeps the style's margin on either side within the part of the
// button that the box leaves in sight.
void tst_frmSet::resetCaptionsStayClearOfTheirBoxes_data()
{
    QTest::addColumn<double>("twipsPerPixel");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box");
    QTest::newRow("hour, 96 DPI") << 15.0 << "cmdHour" << "lblHour";
    QTest::newRow("minute, 96 DPI") << 15.0 << "cmdMinute" << "lblMinute";
    QTest::newRow("second, 120 DPI") << 12.0 << "cmdSecond" << "lblSecond";
}

void tst_frmSet::resetCaptionsStayClearOfTheirBoxes()
{
    QFETCH(double, twipsPerPixel);
    QFETCH(QString, button);
    QFETCH(QString, box);
    FakePlatform fake;
    fake.twipsPerPixelX = fake.twipsPerPixelY = twipsPerPixel;
    ChronelContext context(fake);
    frmSet dialog(context);
    const auto& reset = *dialog.findChild<QPushButton*>(button);
    const auto& value = *dialog.findChild<QLabel*>(box);
    // QRect::right() is the last column inside the button, so adding 1 gives the first column past
    // it. The box starting before that column proves that the two still overlap.
    QVERIFY(value.x() < reset.geometry().right() + 1);
    // The box hides the button from its own left edge onward, so only the columns before it count.
    // cmdSecond is 615 twips wide; less the overlap of 15 that leaves 600, or 50 pixels at 12
    // twips per pixel.
    const int inSight = value.x() - reset.x();
    // The margin comes from the style in use and the width from the button's own font, so the
    // check follows a change of either. The caption needs the margin twice, once on each side.
    const int margin = reset.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &reset);
    const int caption = reset.fontMetrics().horizontalAdvance(reset.text());
    QVERIFY2(caption + 2 * margin <= inSight, qPrintable(QStringLiteral("%1 + 2 x %2 > %3").arg(caption).arg(margin).arg(inSight)));
}

void tst_frmSet::scrollBarsHoldTheirFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::newRow("hour") << "scrHour" << 0 << 23;
    QTest::newRow("minute") << "scrMinute" << 0 << 59;
    QTest::newRow("second") << "scrSecond" << 0 << 59;
    QTest::newRow("year") << "scrYear" << 1995 << 2099;
    QTest::newRow("month") << "scrMonth" << 1 << 12;
    // The bar does not shrink for short months, so a date such as 31 April can be chosen and sent.
    // It is the platform's answer that turns it down.
    QTest::newRow("day, whatever the month") << "scrDay" << 1 << 31;
}

void tst_frmSet::scrollBarsHoldTheirFields()
{
    QFETCH(QString, name);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    const OpenDialog open(july7th1997);
    const QScrollBar& bar = open.bar(name);
    QCOMPARE(bar.orientation(), Qt::Horizontal);
    QCOMPARE(bar.minimum(), minimum);
    QCOMPARE(bar.maximum(), maximum);
    QCOMPARE(bar.singleStep(), 1);
    QCOMPARE(bar.pageStep(), 5);
}

// Labels and bar values differ only where the year lies outside 1995 to 2099: the label shows the
// clock's year, while the bar stops at its nearer limit, 2099 for the year 2150.
void tst_frmSet::opensWithTheClock_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<int>>("values");
    QTest::newRow("09:05:07 on 7 July 1997")
        << july7th1997 << Texts({"09", "05", "07", "1997", "07", "07"}) << QList<int>{9, 5, 7, 1997, 7, 7};
    QTest::newRow("midnight, new year 2000") << QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0))
                                             << Texts({"00", "00", "00", "2000", "01", "01"})
                                             << QList<int>{0, 0, 0, 2000, 1, 1};
    QTest::newRow("last second of 2099") << QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59))
                                         << Texts({"23", "59", "59", "2099", "12", "31"})
                                         << QList<int>{23, 59, 59, 2099, 12, 31};
    // A clock reset to the epoch still opens, showing its year as it is.
    QTest::newRow("year before 1995") << QDateTime(QDate(1970, 1, 1), QTime(12, 0, 0))
                                      << Texts({"12", "00", "00", "1970", "01", "01"})
                                      << QList<int>{12, 0, 0, 1995, 1, 1};
    QTest::newRow("year after 2099") << QDateTime(QDate(2150, 6, 15), QTime(8, 30, 0))
                                     << Texts({"08", "30", "00", "2150", "06", "15"})
                                     << QList<int>{8, 30, 0, 2099, 6, 15};
}

void tst_frmSet::opensWithTheClock()
{
    QFETCH(QDateTime, now);
    QFETCH(QStringList, labels);
    QFETCH(QList<int>, values);
    const OpenDialog open(now);
    QCOMPARE(open.labels(), labels);
    QCOMPARE(open.values(), values);
    // Opening the dialog must leave no recorded call, neither a clock change nor a message box.
    QVERIFY(open.fake.calls.isEmpty());
}

// Each value differs from where the bar stands at 09:05:07 on 7 July 1997. This matters because
// setValue emits no valueChanged when the value stays the same.
void tst_frmSet::labelFollowsItsScrollBar_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::newRow("hour to 0") << "scrHour" << 0 << "lblHour" << "00";
    QTest::newRow("hour to 23") << "scrHour" << 23 << "lblHour" << "23";
    QTest::newRow("second to 59") << "scrSecond" << 59 << "lblSecond" << "59";
    QTest::newRow("year to 2000") << "scrYear" << 2000 << "lblYear" << "2000";
    QTest::newRow("month to 12") << "scrMonth" << 12 << "lblMonth" << "12";
    QTest::newRow("day to 1") << "scrDay" << 1 << "lblDay" << "01";
}

void tst_frmSet::labelFollowsItsScrollBar()
{
    QFETCH(QString, bar);
    QFETCH(int, value);
    QFETCH(QString, label);
    QFETCH(QString, text);
    const OpenDialog open(july7th1997);
    open.bar(bar).setValue(value);
    QCOMPARE(open.control<QLabel>(label).text(), text);
}

void tst_frmSet::labelWaitsForTheThumbToBeReleased()
{
    const OpenDialog open(july7th1997);
    QScrollBar& minute = open.bar(QStringLiteral("scrMinute"));
    const QLabel& lblMinute = open.control<QLabel>(QStringLiteral("lblMinute"));

    // Starting at 5, a page step of 5 gives 10 and a single step back gives 9, so both kinds of
    // step must reach the label at once.
    minute.triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(lblMinute.text(), QStringLiteral("10"));
    minute.triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(lblMinute.text(), QStringLiteral("09"));

    // While the thumb is held, only the slider position moves to 42 and the value stays 9.
    // Releasing it commits the position, and the label follows. With tracking on, the label would
    // already read 42 during the drag.
    minute.setSliderDown(true);
    minute.setSliderPosition(42);
    QCOMPARE(lblMinute.text(), QStringLiteral("09"));
    minute.setSliderDown(false);
    QCOMPARE(lblMinute.text(), QStringLiteral("42"));
}

void tst_frmSet::resetTouchesOnlyItsField_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("field");
    QTest::newRow("hour") << "cmdHour" << 0;
    QTest::newRow("minute") << "cmdMinute" << 1;
    QTest::newRow("second") << "cmdSecond" << 2;
}

// The expected lists are the dialog's own state before the click with one entry replaced, so a
// button that also disturbs a neighbouring field is caught. The second click covers a bar that has
// no change left to report.
void tst_frmSet::resetTouchesOnlyItsField()
{
    QFETCH(QString, button);
    QFETCH(int, field);
    const OpenDialog open(july7th1997);
    QStringList labels = open.labels();
    QList<int> values = open.values();
    labels[field] = QStringLiteral("00");
    values[field] = 0;

    open.click(button);
    QCOMPARE(open.labels(), labels);
    QCOMPARE(open.values(), values);
    open.click(button); // already at zero
    QCOMPARE(open.labels(), labels);
}

void tst_frmSet::okSetsTimeThenDate_data()
{
    QTest::addColumn<QList<int>>("moves"); // value per scroll bar, -1 leaves it
    QTest::addColumn<QStringList>("calls");
    // The fields are a snapshot: ten seconds later the clock goes back to it.
    QTest::newRow("unchanged, ten seconds later")
        << QList<int>{-1, -1, -1, -1, -1, -1} << Texts({"SetTime 10:00:00", "SetDate 1997/07/07"});
    // The minute 9 and second 0 must be padded in the call as well, giving 23:09:00.
    QTest::newRow("every field moved") << QList<int>{23, 9, 0, 2000, 12, 31}
                                       << Texts({"SetTime 23:09:00", "SetDate 2000/12/31"});
}

void tst_frmSet::okSetsTimeThenDate()
{
    QFETCH(QList<int>, moves);
    QFETCH(QStringList, calls);
    OpenDialog open(QDateTime(QDate(1997, 7, 7), QTime(10, 0, 0)));
    // Moves the fake clock to 10:00:10 while the fields still hold 10:00:00. The expected "SetTime
    // 10:00:00" therefore shows that OK sends the fields and does not read the clock again.
    open.fake.SetNow(open.fake.now.addSecs(10));
    for (int i = 0; i < scrollBars.size(); ++i) {
        if (moves[i] >= 0)
            open.bar(scrollBars[i]).setValue(moves[i]);
    }

    open.click(QStringLiteral("cmdOK"));
    QCOMPARE(open.fake.calls, calls);
    QCOMPARE(open.context.appState.MenuResult, MenuOutcome::SettingsChanged);
    QCOMPARE(open.dialog->result(), int(QDialog::Accepted));
    QVERIFY(!open.dialog->isVisible());
}

// In a QDialog a focused auto-default button takes Enter for itself. Were cmdMinute to do so, the
// minute would be reset to 00 and no call recorded; the expected 09:05:07 rules that out.
void tst_frmSet::enterPressesOkWhateverHasTheFocus()
{
    const OpenDialog open(july7th1997);
    QPushButton& reset = open.control<QPushButton>(QStringLiteral("cmdMinute"));
    reset.setFocus();
    QTest::keyClick(&reset, Qt::Key_Return);
    QCOMPARE(open.fake.calls, (Texts({"SetTime 09:05:07", "SetDate 1997/07/07"})));
    QCOMPARE(open.dialog->result(), int(QDialog::Accepted));
}

// A refused time ends the attempt, so those rows have no SetDate and their date result is never
// used. A refused date comes after the time was accepted, so both calls precede the box.
void tst_frmSet::refusalKeepsTheDialogOpen_data()
{
    QTest::addColumn<SetClockResult>("timeResult");
    QTest::addColumn<SetClockResult>("dateResult");
    QTest::addColumn<QStringList>("calls");
    const QString setTime = QStringLiteral("SetTime 10:00:00");
    const QString setDate = QStringLiteral("SetDate 1997/04/31");
    const auto box = [](const QString& text) { return QStringLiteral("MessageBox %1 [0] ").arg(text); };
    // The time has been set when the date is refused.
    QTest::newRow("31 April") << SetClockResult::Done << SetClockResult::InvalidValue
                              << QStringList{setTime, setDate, InvalidValueBox()};
    QTest::newRow("invalid time") << SetClockResult::InvalidValue << SetClockResult::Done
                                  << QStringList{setTime, InvalidValueBox()};
    QTest::newRow("not authorised")
        << SetClockResult::NotAuthorized << SetClockResult::Done
        << QStringList{setTime, box(QStringLiteral("時計を合わせる権限がありません。\n管理者として認証されませんでした。"))};
    QTest::newRow("automatic sync on")
        << SetClockResult::Done << SetClockResult::AutomaticSync
        << QStringList{setTime, setDate,
                       box(QStringLiteral("時刻の自動同期（NTP）が有効なため、時計を合わせられません。\n"
                                          "自動同期を無効にしてから、もう一度お試しください。"))};
    QTest::newRow("no time service")
        << SetClockResult::ServiceMissing << SetClockResult::Done
        << QStringList{setTime, box(QStringLiteral("時刻を設定するサービス（timedated）が見つかりません。"))};
    QTest::newRow("other refusal") << SetClockResult::Done << SetClockResult::Failed
                                   << QStringList{setTime, setDate, box(QStringLiteral("時計を合わせられませんでした。"))};
}

void tst_frmSet::refusalKeepsTheDialogOpen()
{
    QFETCH(SetClockResult, timeResult);
    QFETCH(SetClockResult, dateResult);
    QFETCH(QStringList, calls);
    OpenDialog open(QDateTime(QDate(1997, 7, 7), QTime(10, 0, 0)));
    open.fake.setTimeResult = timeResult;
    open.fake.setDateResult = dateResult;
    // Together with the year 1997 from the clock, these moves give the 1997/04/31 the rows expect.
    // The fake does not judge the date here; its answer is whatever the row sets.
    open.bar(QStringLiteral("scrMonth")).setValue(4);
    open.bar(QStringLiteral("scrDay")).setValue(31);
    const QStringList fields = open.labels();

    open.click(QStringLiteral("cmdOK"));
    QCOMPARE(open.fake.calls, calls);
    QVERIFY(open.dialog->isVisible());
    QVERIFY(open.dialog->isEnabled());
    QCOMPARE(open.labels(), fields);
    // The result stays Nothing even in the rows where the time was set and only the date was
    // refused.
    QCOMPARE(open.context.appState.MenuResult, MenuOutcome::Nothing);

    open.click(QStringLiteral("cmdCancel"));
    QVERIFY(!open.dialog->isVisible());
    QCOMPARE(open.fake.calls, calls);
    QCOMPARE(open.context.appState.MenuResult, MenuOutcome::Nothing);
}

// 1997 is not a leap year, hence 29 February is refused and 28 accepted. The calls are cleared in
// between, so the last comparison shows that the second OK sends the time again along with the
// date.
void tst_frmSet::okAgainAfterARefusal()
{
    OpenDialog open(july7th1997);
    open.fake.setDateResult = SetClockResult::InvalidValue;
    open.bar(QStringLiteral("scrMonth")).setValue(2);
    open.bar(QStringLiteral("scrDay")).setValue(29);
    open.click(QStringLiteral("cmdOK"));
    QVERIFY(open.dialog->isVisible());

    open.fake.setDateResult = SetClockResult::Done;
    open.fake.calls.clear();
    open.bar(QStringLiteral("scrDay")).setValue(28);
    open.click(QStringLiteral("cmdOK"));
    QCOMPARE(open.fake.calls, (Texts({"SetTime 09:05:07", "SetDate 1997/02/28"})));
    QCOMPARE(open.context.appState.MenuResult, MenuOutcome::SettingsChanged);
    QVERIFY(!open.dialog->isVisible());
}

void tst_frmSet::cancelSetsNothing_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("ｷｬﾝｾﾙ") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("title bar") << 2;
}

void tst_frmSet::cancelSetsNothing()
{
    QFETCH(int, way);
    const OpenDialog open(july7th1997);
    // Changes two fields first, so there is something to discard whichever way the dialog is left.
    open.bar(QStringLiteral("scrHour")).setValue(20);
    open.click(QStringLiteral("cmdSecond"));
    switch (way) {
    case 0:
        open.click(QStringLiteral("cmdCancel"));
        break;
    case 1:
        QTest::keyClick(open.dialog.get(), Qt::Key_Escape);
        break;
    default:
        open.dialog->close();
    }
    QVERIFY(!open.dialog->isVisible());
    QCOMPARE(open.dialog->result(), int(QDialog::Rejected));
    QVERIFY(open.fake.calls.isEmpty());
    QCOMPARE(open.context.appState.MenuResult, MenuOutcome::Nothing);
}

void tst_frmSet::staysPutWhileTheSystemAnswers()
{
    OpenDialog open(july7th1997);
    QList<bool> enabledMeanwhile;
    // The fake runs this during each of the two clock calls, so the body executes once for the
    // time and once for the date. A failing QVERIFY in here leaves only the lambda, and the case
    // carries on.
    open.fake.whileSettingClock = [&] {
        enabledMeanwhile << open.dialog->isEnabled();
        // The user gives up waiting for the password prompt.
        QTest::keyClick(open.dialog.get(), Qt::Key_Escape);
        open.dialog->close();
        QVERIFY(open.dialog->isVisible());
    };
    open.click(QStringLiteral("cmdOK"));
    // One entry for each call, both disabled. The extra parentheses keep the comma inside the
    // braces from splitting the macro's arguments.
    QCOMPARE(enabledMeanwhile, (QList<bool>{false, false}));
    QCOMPARE(open.fake.calls.size(), 2);
    QCOMPARE(open.context.appState.MenuResult, MenuOutcome::SettingsChanged);
    QCOMPARE(open.dialog->result(), int(QDialog::Accepted));
}

void tst_frmSet::waitsForEachAnswerWithoutBlocking_data()
{
    QTest::addColumn<SetClockResult>("timeResult");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("time and date set")
        << SetClockResult::Done << Texts({"SetTime 09:05:07", "SetDate 1997/07/07"}) << true;
    QTest::newRow("time refused: no date")
        << SetClockResult::NotAuthorized
        << Texts({"SetTime 09:05:07", "MessageBox 時計を合わせる権限がありません。\n管理者として認証されませんでした。 [0] "})
        << false;
}

void tst_frmSet::waitsForEachAnswerWithoutBlocking()
{
    QFETCH(SetClockResult, timeResult);
    QFETCH(QStringList, calls);
    QFETCH(bool, accepted);
    OpenDialog open(july7th1997);
    // The fake now stores each answer as a callable in heldClockAnswers, and the case plays the
    // system by calling them one at a time.
    open.fake.holdClockAnswers = true;
    open.fake.setTimeResult = timeResult;

    // OK returns at once; the dialog waits, still and busy, for the system.
    open.click(QStringLiteral("cmdOK"));
    // Only the time has gone out: the date must wait until the time is answered. Escape and close
    // are then tried in that gap and must both be ignored.
    QCOMPARE(open.fake.calls, Texts({"SetTime 09:05:07"}));
    QVERIFY(!open.dialog->isEnabled());
    QCOMPARE(open.dialog->cursor().shape(), Qt::BusyCursor);
    QTest::keyClick(open.dialog.get(), Qt::Key_Escape);
    open.dialog->close();
    QVERIFY(open.dialog->isVisible());

    QCOMPARE(open.fake.heldClockAnswers.size(), 1);
    // Takes the answer off the list before calling it. When the time was accepted, that call sends
    // the date, whose answer then becomes the one entry in the list; when it was refused, nothing
    // more is held.
    open.fake.heldClockAnswers.takeFirst()();
    if (timeResult == SetClockResult::Done) {
        QVERIFY(!open.dialog->isEnabled());
        QCOMPARE(open.fake.heldClockAnswers.size(), 1);
        open.fake.heldClockAnswers.takeFirst()();
    }
    QCOMPARE(open.fake.calls, calls);
    // Enabled state and cursor are restored on both outcomes, even when the dialog has been
    // accepted and hidden. Only visibility and MenuResult tell the two apart.
    QVERIFY(open.dialog->isEnabled());
    QCOMPARE(open.dialog->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(open.dialog->isVisible(), !accepted);
    QCOMPARE(open.context.appState.MenuResult, accepted ? MenuOutcome::SettingsChanged : MenuOutcome::Nothing);
}

// Destroys the dialog while the time's answer is still held, then delivers that answer. It must
// not touch the dead dialog, send the date, open a box or change MenuResult. The fake and the
// context are still alive, so they can be inspected; the dialog's own helpers cannot be used after
// the reset.
void tst_frmSet::answerAfterTheDialogIsGoneGoesNowhere()
{
    // The program ended while polkit asked for the password.
    OpenDialog open(july7th1997);
    open.fake.holdClockAnswers = true;
    open.click(QStringLiteral("cmdOK"));
    open.dialog.reset();
    open.fake.heldClockAnswers.takeFirst()();
    QCOMPARE(open.fake.calls, Texts({"SetTime 09:05:07"}));
    QCOMPARE(open.context.appState.MenuResult, MenuOutcome::Nothing);
}

// Supplies main() with the application object that the widgets need. The moc output is included
// below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_frmSet)
#include "tst_frmSet.moc"
