#include "dialogs/frmAlarm.h"

#include "dialogs/DialogPlacement.h"
#include "dialogs/OuterFrame.h"
#include "dialogs/Place.h"
#include "dialogs/frmMessage.h"
#include "dialogs/frmSelect.h"
#include "model/AlarmTimeFields.h"
#include "model/TextForms.h"
#include "platform/Platform.h"
#include "ui/ChronelContext.h"
#include "ui/ClockMonitor.h"
#include "ui/Twips.h"
#include "ui/WindowStyle.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

namespace {

// Where the rows stand, in twips.
struct RowTops {
    int check;       // chkAlarm
    int controls;    // labels, text boxes and buttons
    int scrollBars;
    int labelHeight;
    int textHeight;
};

constexpr std::array<RowTops, AlarmCount> Rows{{
    {468, 432, 756, 336, 360},
    {1152, 1116, 1440, 336, 360},
    {1836, 1800, 2160, 372, 372},
    {2520, 2484, 2844, 372, 372},
    {3204, 3168, 3528, 372, 372},
}};

constexpr quint32 GreyText = 0x808080;

const std::array<QString, AlarmCount> RowCaptions{
    QStringLiteral("１"), QStringLiteral("２"), QStringLiteral("３"), QStringLiteral("４"),
    QStringLiteral("５")};

QScrollBar* TimeScrollBar(QWidget* parent, const QRect& pixels, int maximum, int largeStep)
{
    auto* bar = Place<QScrollBar>(parent, pixels, Qt::Horizontal);
    bar->setRange(0, maximum);
    bar->setSingleStep(1);
    bar->setPageStep(largeStep);
    // Only a completed move counts, never the thumb while it is dragged.
    bar->setTracking(false);
    bar->setFocusPolicy(Qt::StrongFocus);
    bar->installEventFilter(parent);
    return bar;
}

QLabel* TimeLabel(QWidget* parent, const QRect& pixels)
{
    auto* label = Place<QLabel>(parent, pixels);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label;
}

} // namespace

frmAlarm::frmAlarm(ChronelContext& context, QWidget* parent)
    : QDialog(parent, FixedDialogFlags),
      context_(context)
{
    const Twips twips(context.platform);
    setWindowTitle(QStringLiteral("アラーム設定"));
    setFixedSize(twips.Size(8940, 4335));
    SetBackgroundColor(*this, LightGrey);
    // The toolkit's disabled text is nearly the grey of the background; an
    // unarmed row must still show its time, in the system's grey text.
    QPalette palette = this->palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, ColorFromValue(GreyText));
    setPalette(palette);
    setFont(DesignFont(GothicFace, 12));
    const QFont headingFont = DesignFont(GothicFace, 10.5);

    // The headings' boxes differ in height; their captions stand at the top
    // of each, so that the four share one line.
    const auto heading = [&](const QString& caption, int left, int width, int height) {
        auto* label = Place<QLabel>(this, twips.Rect(left, 144, width, height), caption);
        label->setFont(headingFont);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    };
    Label2 = heading(QStringLiteral("時"), 792, 408, 228);
    Label4 = heading(QStringLiteral("分"), 1872, 444, 264);
    Label3 = heading(QStringLiteral("ﾒｯｾｰｼﾞ"), 2988, 732, 264);
    Label5 = heading(QStringLiteral("ｻｳﾝﾄﾞ"), 5472, 696, 228);

    // Created row by row in tab order, which is also the focus chain; each
    // scroll bar after its label, so that it stands over the label's foot.
    for (int index = 0; index < AlarmCount; ++index)
        CreateRow(index);

    cmdOK = Place<QPushButton>(this, twips.Rect(6156, 3780, 1380, 444), QStringLiteral("OK"));
    cmdOK->setFont(headingFont);
    cmdOK->setDefault(true);
    cmdCancel = Place<QPushButton>(this, twips.Rect(7560, 3780, 1272, 444), QStringLiteral("ｷｬﾝｾﾙ"));
    cmdCancel->setFont(headingFont);
    EnterPressesTheDefaultButton(*this);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    Load();
}

void frmAlarm::CreateRow(int index)
{
    const Twips twips(context_.platform);
    const RowTops& row = Rows[index];
    const QFont buttonFont = DesignFont(GothicFace, 10.5);
    // The text boxes keep their design width, 2316 twips for a message:
    // the window's 12 pt face would need 160 pixels for the ten full-width
    // characters of the default message, more than the box holds inside its
    // frame. At 10.5 pt (14 pixels a character) the message shows whole.
    const QFont textFont = DesignFont(GothicFace, 10.5);

    chkAlarm[index] = Place<QCheckBox>(this, twips.Rect(144, row.check, 480, 408), RowCaptions[index]);
    chkAlarm[index]->setFont(DesignFont(PGothicFace, 9));
    lblHour[index] = TimeLabel(this, twips.Rect(720, row.controls, 1092, row.labelHeight));
    scrHour[index] = TimeScrollBar(this, twips.Rect(720, row.scrollBars, 1092, 228), 23, 5);
    lblMinute[index] = TimeLabel(this, twips.Rect(1836, row.controls, 1092, row.labelHeight));
    scrMinute[index] = TimeScrollBar(this, twips.Rect(1836, row.scrollBars, 1092, 228), 59, 10);
    txtMessage[index] = Place<QLineEdit>(this, twips.Rect(2952, row.controls, 2316, row.textHeight));
    txtMessage[index]->setFont(textFont);
    txtWave[index] = Place<QLineEdit>(this, twips.Rect(5292, row.controls, 1992, row.textHeight));
    txtWave[index]->setFont(textFont);
    cmdRefer[index] = Place<QPushButton>(this, twips.Rect(7308, row.controls, 768, 372), QStringLiteral("参照"));
    cmdRefer[index]->setFont(buttonFont);
    cmdTest[index] = Place<QPushButton>(this, twips.Rect(8100, row.controls, 735, 375), QStringLiteral("ﾃｽﾄ"));
    cmdTest[index]->setFont(buttonFont);

    connect(chkAlarm[index], &QCheckBox::toggled, this, [this, index] { chkAlarm_Click(index); });
    connect(scrHour[index], &QScrollBar::valueChanged, this, [this, index] { scrHour_Change(index); });
    connect(scrMinute[index], &QScrollBar::valueChanged, this, [this, index] { scrMinute_Change(index); });
    connect(cmdRefer[index], &QPushButton::clicked, this, [this, index] { cmdRefer_Click(index); });
    connect(cmdTest[index], &QPushButton::clicked, this, [this, index] { cmdTest_Click(index); });
}

void frmAlarm::Load()
{
    const Settings& settings = context_.settings;
    for (int index = 0; index < AlarmCount; ++index) {
        // Only 1 arms a row; any other stored value shows it unarmed.
        chkAlarm[index]->setChecked(settings.AlarmSet[index] == 1);
        const AlarmTimeFields time = CutAlarmTime(settings.AlarmTime[index]);
        lblHour[index]->setText(TwoDigitText(time.hour));
        scrHour[index]->setValue(time.hour);
        lblMinute[index]->setText(TwoDigitText(time.minute));
        scrMinute[index]->setValue(time.minute);
        // Each text box shows the start of its text, as a text box does that
        // nobody has typed into yet.
        txtMessage[index]->setText(settings.AlarmMessage[index]);
        txtMessage[index]->setCursorPosition(0);
        txtWave[index]->setText(settings.AlarmWave[index]);
        txtWave[index]->setCursorPosition(0);
        EnableAlarmRow(index);
    }
}

void frmAlarm::EnableAlarmRow(int index)
{
    const bool armed = chkAlarm[index]->isChecked();
    const std::array<QWidget*, 8> row{lblHour[index],    scrHour[index], lblMinute[index],
                                      scrMinute[index],  txtMessage[index], txtWave[index],
                                      cmdRefer[index],   cmdTest[index]};
    for (QWidget* control : row)
        control->setEnabled(armed);
}

void frmAlarm::chkAlarm_Click(int index)
{
    EnableAlarmRow(index);
}

void frmAlarm::scrHour_Change(int index)
{
    lblHour[index]->setText(TwoDigitText(scrHour[index]->value()));
}

void frmAlarm::scrMinute_Change(int index)
{
    lblMinute[index]->setText(TwoDigitText(scrMinute[index]->value()));
}

void frmAlarm::cmdRefer_Click(int index)
{
    Platform& platform = context_.platform;
    QPointer<frmSelect> chooser = new frmSelect(context_, this);
    ChooserGeometry geometry;
    const QPointF corner = OuterCorner(platform, *this);
    geometry.ownerLeft = corner.x();
    geometry.ownerTop = corner.y();
    const QSizeF size = OuterSize(platform, *chooser);
    geometry.chooserWidth = size.width();
    geometry.chooserHeight = size.height();
    geometry.screen = ClockMonitor(context_);
    MoveOuterCorner(platform, *chooser, ChooserPosition(geometry));

    context_.appState.ChooserResult = 0;
    chooser->exec();
    // After OK the chooser is only hidden and its path is the result; Cancel
    // and its title bar have already destroyed it.
    if (context_.appState.ChooserResult == 1 && chooser) {
        txtWave[index]->setText(chooser->txtPath->text());
        delete chooser;
    }
}

void frmAlarm::cmdTest_Click(int index)
{
    const QString wave = txtWave[index]->text();
    if (!wave.isEmpty())
        context_.platform.PlaySoundFile(wave);
    else
        context_.platform.Beep();
    const QString message = txtMessage[index]->text();
    if (!message.isEmpty())
        ShowMessage(context_, message, true);
}

void frmAlarm::cmdOK_Click()
{
    Settings& settings = context_.settings;
    for (int index = 0; index < AlarmCount; ++index) {
        settings.AlarmSet[index] = chkAlarm[index]->isChecked() ? 1 : 0;
        settings.AlarmTime[index] = BuildAlarmTime(lblHour[index]->text(), lblMinute[index]->text());
        settings.AlarmMessage[index] = txtMessage[index]->text();
        settings.AlarmWave[index] = txtWave[index]->text();
    }
    context_.appState.MenuResult = MenuOutcome::SettingsChanged;
    accept();
}

void frmAlarm::cmdCancel_Click()
{
    reject();
}

// Qt's scroll bar inverts its keys so that Down and PageDown move towards the
// maximum, which also turns Left into a step up on a horizontal bar. The
// arrows must point the way the value goes: Left down, Right up.
bool frmAlarm::eventFilter(QObject* watched, QEvent* event)
{
    auto* bar = qobject_cast<QScrollBar*>(watched);
    if (bar && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            bar->triggerAction(key == Qt::Key_Left ? QAbstractSlider::SliderSingleStepSub
                                                   : QAbstractSlider::SliderSingleStepAdd);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
