#include "dialogs/frmSet.h"

#include "dialogs/Place.h"
#include "model/ClockSetFields.h"
#include "model/TextForms.h"
#include "platform/Platform.h"
#include "ui/ChronelContext.h"
#include "ui/Twips.h"
#include "ui/WindowStyle.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

// The controls carry their design names, by which the window tests find them.
QLabel* MakeLabel(QWidget* parent, const QRect& pixels, const char* name, const QString& caption = QString())
{
    auto* label = Place<QLabel>(parent, pixels, caption);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// A field's value label: bordered, a single line.
QLabel* MakeValueLabel(QWidget* parent, const QRect& pixels, const char* name)
{
    QLabel* label = MakeLabel(parent, pixels, name);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
    return label;
}

QScrollBar* MakeScrollBar(QWidget* parent, const QRect& pixels, const char* name, int minimum, int maximum)
{
    auto* bar = Place<QScrollBar>(parent, pixels, Qt::Horizontal);
    bar->setObjectName(QLatin1String(name));
    // A new bar stands at 0, and setRange moves it up to the minimum, so the year bar starts at
    // 1995. The constructor connects the handlers later, so this move writes into no label.
    bar->setRange(minimum, maximum);
    bar->setSingleStep(1);
    // A page step stops at the end of the range: from hour 21 it goes to 23, not 26.
    bar->setPageStep(5);
    // Only a completed move counts, never the thumb while it is dragged.
    bar->setTracking(false);
    return bar;
}

QPushButton* MakeButton(QWidget* parent, const QRect& pixels, const char* name, const QString& caption)
{
    auto* button = Place<QPushButton>(parent, pixels, caption);
    button->setObjectName(QLatin1String(name));
    return button;
}

// Puts a field read from the system into its label and its scroll bar. A
// value beyond the scroll bar's range (a year before 1995 or after 2099)
// stays in the label as read, with the scroll bar at its nearest end.
void LoadField(QLabel& label, QScrollBar& bar, const QString& text)
{
    // The text goes in first because setValue emits nothing when the bar already stands at the
    // value: for hour "00" the bar is at 0, and this line alone fills the label.
    label.setText(text);
    const std::optional<qint16> value = FieldValue(text);
    // A text that is no 16-bit number stays in the label as read, and the bar keeps its place.
    if (!value)
        return;
    if (*value >= bar.minimum() && *value <= bar.maximum()) {
        bar.setValue(*value);
        return;
    }
    // setValue would report the move to the nearest end, and the change handler would then
    // overwrite the label. With the signal blocked, a year of 2105 puts the bar at 2099 and leaves
    // "2105" in the label.
    const QSignalBlocker keepText(bar);
    bar.setValue(*value);
}

// Serves the time fields, whose ranges begin at 0. The label is written directly as well, since a
// bar already at 0 emits nothing and would leave an odd text standing.
void ResetField(QLabel& label, QScrollBar& bar)
{
    label.setText(QStringLiteral("00"));
    bar.setValue(0);
}

QString InvalidValueText()
{
    return QStringLiteral("正しい値を入力してください！");
}

// Refusals by the system are no wrong value: each says why, so the user knows
// what to change.
QString SetClockFailureText(SetClockResult result)
{
    // Without a default case, a compiler can warn when a new result has no text here.
    switch (result) {
    case SetClockResult::NotAuthorized:
        return QStringLiteral("時計を合わせる権限がありません。\n管理者として認証されませんでした。");
    case SetClockResult::AutomaticSync:
        return QStringLiteral("時刻の自動同期（NTP）が有効なため、時計を合わせられません。\n"
                              "自動同期を無効にしてから、もう一度お試しください。");
    case SetClockResult::ServiceMissing:
        return QStringLiteral("時刻を設定するサービス（timedated）が見つかりません。");
    case SetClockResult::Failed:
        return QStringLiteral("時計を合わせられませんでした。");
    // Both leave the switch for the general wrong-value text. Done is not expected here, as
    // cmdOK_Click asks for a text only after another result.
    case SetClockResult::InvalidValue:
    case SetClockResult::Done:
        break;
    }
    return InvalidValueText();
}

} // namespace

// The order matters: the bars get their ranges before the handlers are connected, and the fields
// are loaded last, when every label and bar that Form_Load fills exists.
frmSet::frmSet(ChronelContext& context, QWidget* parent)
    : QDialog(parent, FixedDialogFlags),
      context_(context)
{
    const Twips twips(context.platform);
    setWindowTitle(QStringLiteral("時計合わせ"));
    setFixedSize(twips.Size(4350, 2925));
    SetBackgroundColor(*this, LightGrey);
    setFont(DesignFont(GothicFace, 12));

    const QString reset = QStringLiteral("ﾘｾｯﾄ");
    Label2 = MakeLabel(this, twips.Rect(780, 120, 435, 255), "Label2", QStringLiteral("時"));
    Label4 = MakeLabel(this, twips.Rect(2160, 120, 435, 255), "Label4", QStringLiteral("分"));
    Label1 = MakeLabel(this, twips.Rect(3540, 120, 435, 255), "Label1", QStringLiteral("秒"));
    // The overlap in numbers: this button ends at 180 + 615 = 795 twips, while the value box
    // beside it begins at 780. The minute and second pairs repeat this at their own offsets.
    cmdHour = MakeButton(this, twips.Rect(180, 420, 615, 375), "cmdHour", reset);
    lblHour = MakeValueLabel(this, twips.Rect(780, 420, 615, 375), "lblHour");
    cmdMinute = MakeButton(this, twips.Rect(1560, 420, 615, 375), "cmdMinute", reset);
    lblMinute = MakeValueLabel(this, twips.Rect(2160, 420, 615, 375), "lblMinute");
    cmdSecond = MakeButton(this, twips.Rect(2940, 420, 615, 375), "cmdSecond", reset);
    lblSecond = MakeValueLabel(this, twips.Rect(3540, 420, 615, 375), "lblSecond");
    // A reset button overlaps its value box by one design pixel (15 twips),
    // and the window's 12 pt face fills the 41 pixels of "ﾘｾｯﾄ" to its edge,
    // so that the caption ran into the box. At 10.5 pt it keeps clear.
    for (QPushButton* button : {cmdHour, cmdMinute, cmdSecond})
        button->setFont(DesignFont(GothicFace, 10.5));
    scrHour = MakeScrollBar(this, twips.Rect(180, 780, 1212, 252), "scrHour", 0, 23);
    scrMinute = MakeScrollBar(this, twips.Rect(1560, 780, 1212, 252), "scrMinute", 0, 59);
    scrSecond = MakeScrollBar(this, twips.Rect(2940, 780, 1212, 252), "scrSecond", 0, 59);
    Label8 = MakeLabel(this, twips.Rect(1050, 1140, 315, 315), "Label8", QStringLiteral("年"));
    Label6 = MakeLabel(this, twips.Rect(2220, 1140, 315, 315), "Label6", QStringLiteral("月"));
    Label5 = MakeLabel(this, twips.Rect(3480, 1140, 435, 315), "Label5", QStringLiteral("日"));
    lblYear = MakeValueLabel(this, twips.Rect(690, 1410, 1065, 345), "lblYear");
    lblMonth = MakeValueLabel(this, twips.Rect(1890, 1410, 1095, 345), "lblMonth");
    lblDay = MakeValueLabel(this, twips.Rect(3090, 1410, 1065, 345), "lblDay");
    scrYear = MakeScrollBar(this, twips.Rect(690, 1740, 1068, 252), "scrYear", 1995, 2099);
    scrMonth = MakeScrollBar(this, twips.Rect(1890, 1740, 1092, 252), "scrMonth", 1, 12);
    // The day's range is fixed and does not follow the month shown; the date text is joined from
    // the labels as they stand.
    scrDay = MakeScrollBar(this, twips.Rect(3090, 1740, 1068, 252), "scrDay", 1, 31);
    cmdOK = MakeButton(this, twips.Rect(1920, 2310, 1125, 435), "cmdOK", QStringLiteral("OK"));
    cmdCancel = MakeButton(this, twips.Rect(3120, 2310, 1035, 435), "cmdCancel", QStringLiteral("ｷｬﾝｾﾙ"));
    cmdOK->setDefault(true);
    EnterPressesTheDefaultButton(*this);

    connect(scrHour, &QScrollBar::valueChanged, this, &frmSet::scrHour_Change);
    connect(scrMinute, &QScrollBar::valueChanged, this, &frmSet::scrMinute_Change);
    connect(scrSecond, &QScrollBar::valueChanged, this, &frmSet::scrSecond_Change);
    connect(scrYear, &QScrollBar::valueChanged, this, &frmSet::scrYear_Change);
    connect(scrMonth, &QScrollBar::valueChanged, this, &frmSet::scrMonth_Change);
    connect(scrDay, &QScrollBar::valueChanged, this, &frmSet::scrDay_Change);
    connect(cmdHour, &QPushButton::clicked, this, &frmSet::cmdHour_Click);
    connect(cmdMinute, &QPushButton::clicked, this, &frmSet::cmdMinute_Click);
    connect(cmdSecond, &QPushButton::clicked, this, &frmSet::cmdSecond_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmSet::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSet::cmdCancel_Click);

    Form_Load();
}

void frmSet::Form_Load()
{
    // Time and date are cut from the same reading. Two readings around midnight could pair
    // 23:59:59 with the following day.
    const QDateTime now = context_.platform.Now();
    const TimeFields time = CutTimeText(TimeText(now));
    const DateFields date = CutDateText(DateText(now));
    LoadField(*lblHour, *scrHour, time.hour);
    LoadField(*lblMinute, *scrMinute, time.minute);
    LoadField(*lblSecond, *scrSecond, time.second);
    LoadField(*lblYear, *scrYear, date.year);
    LoadField(*lblMonth, *scrMonth, date.month);
    LoadField(*lblDay, *scrDay, date.day);
}

void frmSet::scrHour_Change(int value)
{
    // Runs when the bar's value really changes, whether the user moved it or LoadField or
    // ResetField did. The same holds for the other change handlers.
    lblHour->setText(TwoDigitText(value));
}

void frmSet::scrMinute_Change(int value)
{
    lblMinute->setText(TwoDigitText(value));
}

void frmSet::scrSecond_Change(int value)
{
    lblSecond->setText(TwoDigitText(value));
}

void frmSet::scrYear_Change(int value)
{
    // No padding is needed, because the bar's years 1995 to 2099 all have four digits; the other
    // fields turn 7 into "07".
    lblYear->setText(QString::number(value));
}

void frmSet::scrMonth_Change(int value)
{
    lblMonth->setText(TwoDigitText(value));
}

void frmSet::scrDay_Change(int value)
{
    lblDay->setText(TwoDigitText(value));
}

void frmSet::cmdHour_Click()
{
    ResetField(*lblHour, *scrHour);
}

void frmSet::cmdMinute_Click()
{
    ResetField(*lblMinute, *scrMinute);
}

void frmSet::cmdSecond_Click()
{
    ResetField(*lblSecond, *scrSecond);
}

void frmSet::cmdOK_Click()
{
    if (settingClock_)
        return;
    // The system may ask for a password meanwhile, and the program goes on:
    // the fields and buttons stay still, under the busy pointer (the arrow
    // with the hourglass: the rest of the program can be used), until it has
    // answered.
    WaitForTheSystem(true);
    context_.platform.SetTime(BuildTimeText(lblHour->text(), lblMinute->text(), lblSecond->text()),
                              WhenAnswered(&frmSet::TimeSet));
}

std::function<void(SetClockResult)> frmSet::WhenAnswered(void (frmSet::*next)(SetClockResult))
{
    // The program may end, and the dialog with it, before the system answers.
    return [dialog = QPointer<frmSet>(this), next](SetClockResult result) {
        if (dialog)
            (dialog->*next)(result);
    };
}

void frmSet::TimeSet(SetClockResult result)
{
    // The date only once the time is set: a refused time leaves both as they were.
    if (result != SetClockResult::Done)
        return ClockSet(result);
    context_.platform.SetDate(BuildDateText(lblYear->text(), lblMonth->text(), lblDay->text()),
                              WhenAnswered(&frmSet::ClockSet));
}

void frmSet::WaitForTheSystem(bool waiting)
{
    settingClock_ = waiting;
    setEnabled(!waiting);
    if (waiting)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void frmSet::ClockSet(SetClockResult result)
{
    WaitForTheSystem(false);
    if (result != SetClockResult::Done) {
        context_.platform.MessageBox(this, SetClockFailureText(result));
        return;
    }
    context_.appState.MenuResult = MenuOutcome::SettingsChanged;
    accept();
}

void frmSet::cmdCancel_Click()
{
    // Goes through the override below, so Cancel obeys settingClock_ just as closing the window
    // does.
    reject();
}

void frmSet::reject()
{
    if (!settingClock_)
        QDialog::reject();
}
