#include "dialogs/frmConfig.h"

#include "dialogs/Place.h"
#include "model/Rounding.h"
#include "model/TextForms.h"
#include "platform/Platform.h"
#include "ui/ChronelContext.h"
#include "ui/ClockFaceLabel.h"
#include "ui/ClockLabelStyle.h"
#include "ui/WindowStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// Font sizes scrSize offers, in points.
constexpr int SizeMin = 8;
constexpr int SizeMax = 99;
// Shadow offsets run from 0 to this many pixels; the large step is 3 pixels.
constexpr int OffsetPixels = 12;
constexpr int OffsetPagePixels = 3;

// The palette: four rows of five cells, 372 x 336 twips each. Cells 0 to 14
// hold fifteen of the sixteen standard colours (all but dark magenta, number 5);
// cells 15 to 19 hold the user's own colours.
constexpr int CellWidth = 372;
constexpr int CellHeight = 336;
constexpr std::array<int, 5> CellColumns{2448, 2844, 3240, 3636, 4032};
constexpr std::array<int, 4> CellRows{468, 828, 1188, 1584};
constexpr std::array<quint32, 15> DesignCellColors{
    0xFFFFFF, 0xC0C0C0, 0x808080, 0x000000, 0x800000, 0x00FF00, 0x008000, 0x808000,
    0xFFFF00, 0xFF0000, 0x00FFFF, 0x000080, 0x0000FF, 0xFF00FF, 0x008080,
};
// Cells up to this one are fixed: a double-click only clicks them.
constexpr int LastFixedCell = 7;
constexpr int FirstCustomCell = 15;
// The colour the colour dialog opens with: dark red, standard colour 4.
constexpr quint32 ColorDialogPreset = 0x000080;

constexpr int CheckBoxHeight = 240;

// The bit of FormatCode each of chkFormat(0..2) stands for.
constexpr std::array<qint16, 3> FormatBits{FormatCode::Seconds, FormatCode::AmPm, FormatCode::MonthDay};

// A check box holds 0 or 1; a hand-edited store may hold anything.
int Switch(qint16 value)
{
    return std::clamp<int>(value, 0, 1);
}

qint16 CheckValue(const QCheckBox& box)
{
    return box.isChecked() ? 1 : 0;
}

void SetCheckValue(QCheckBox& box, int value)
{
    box.setChecked(value != 0);
}

quint32 BackColor(const QWidget& widget)
{
    return ValueFromColor(widget.palette().color(QPalette::Window));
}

template <typename Change>
void ChangeFont(QLabel& label, Change change)
{
    QFont font = label.font();
    change(font);
    label.setFont(font);
}

// The order of a sorted list: letters compare without regard to case, equal
// names keep the order they came in.
void SortLikeList(QStringList& names)
{
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
}

// The entry the font system draws `face` in when no entry names it: Debian
// has "Arial" only as an alias of Liberation Sans.
QString StandIn(const QComboBox& list, const QFont& face)
{
    const QString drawn = QFontInfo(face).family();
    for (int i = 0; i < list.count(); ++i) {
        if (QFontInfo(QFont(list.itemText(i))).family() == drawn)
            return list.itemText(i);
    }
    return drawn;
}

void SetSunkenBorder(QFrame& frame)
{
    frame.setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
}

} // namespace

void frmConfig::ColorDialogControl::ShowColor()
{
    Color = platform.ShowColor(owner, Color);
}

frmConfig::frmConfig(ChronelContext& context, ClockFaceLabel& clockLabel, ClockFaceLabel& clockShadow,
                     QWidget* parent)
    // A fixed dialog border: a title bar with its close button, nothing to
    // resize, minimise or maximise.
    : QDialog(parent, FixedDialogFlags),
      cmdlgColor{context.platform, this},
      context_(context),
      clockLabel_(clockLabel),
      clockShadow_(clockShadow),
      twips_(context.platform)
{
    CreateControls();
    ConnectHandlers();
    Form_Load();
}

void frmConfig::CreateControls()
{
    setWindowTitle(QStringLiteral("機能設定"));
    setFixedSize(twips_.Size(4500, 4815));
    setFont(DesignFont(GothicFace, 12));
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);

    const Twips& t = twips_;
    Label4 = Place<QLabel>(this, t.Rect(252, 180, 1020, 264), QStringLiteral("サンプル"));
    Label3 = Place<QLabel>(this, t.Rect(2484, 180, 408, 264), QStringLiteral("色"));
    optFont = Place<QRadioButton>(this, t.Rect(2940, 180, 765, 225), QStringLiteral("文字"));
    optShadow = Place<QRadioButton>(this, t.Rect(3780, 180, 552, 228), QStringLiteral("影"));
    optFont->setFont(DesignFont(GothicFace, 10.5));
    optShadow->setFont(DesignFont(GothicFace, 10.5));
    optFont->setChecked(true);

    picBack = Place<QFrame>(this, t.Rect(252, 468, 2028, 1452));
    SetSunkenBorder(*picBack);
    picBack->setFont(DesignFont(PGothicFace, 9));
    // Positions inside the preview count from the inside of its border.
    const QPoint inside = picBack->contentsRect().topLeft();
    lblFont = Place<QLabel>(picBack, QRect(inside, t.Size(90, 165)));
    lblFont->setFont(DesignFont(GothicFace, 7.5));
    lblShadow = Place<QLabel>(picBack, QRect(inside + t.Point(36, 36), t.Size(1812, 1248)));
    lblShadow->setFont(DesignFont(GothicFace, 12));
    for (QLabel* label : {lblFont, lblShadow}) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->installEventFilter(this);
    }
    // The text stands over its shadow and takes the clicks where they overlap.
    lblFont->raise();

    // The offset bars lie in front of the preview.
    scrY = Place<QScrollBar>(this, t.Rect(2016, 504, 228, 1200), Qt::Vertical);
    scrX = Place<QScrollBar>(this, t.Rect(288, 1692, 1740, 192), Qt::Horizontal);
    for (QScrollBar* bar : {scrY, scrX}) {
        bar->setRange(0, 9);
        bar->setPageStep(3);
        bar->setValue(1);
    }

    for (int i = 0; i < PaletteCells; ++i) {
        const int column = i % static_cast<int>(CellColumns.size());
        const int row = i / static_cast<int>(CellColumns.size());
        QFrame* cell = Place<QFrame>(this, t.Rect(CellColumns[column], CellRows[row], CellWidth, CellHeight));
        SetSunkenBorder(*cell);
        if (i < FirstCustomCell)
            SetBackgroundColor(*cell, DesignCellColors[i]);
        cell->installEventFilter(this);
        picColor[i] = cell;
    }

    Label1 = Place<QLabel>(this, t.Rect(216, 2016, 1272, 264), QStringLiteral("フォント名"));
    Label2 = Place<QLabel>(this, t.Rect(3528, 2016, 840, 264), QStringLiteral("サイズ"));
    cmbFont = Place<QComboBox>(this, t.Rect(252, 2304, 3108, 336));
    QPalette listColors = cmbFont->palette();
    for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base})
        listColors.setColor(role, ColorFromValue(LightGrey));
    cmbFont->setPalette(listColors);

    lblSize = Place<QLabel>(this, t.Rect(3528, 2304, 552, 336), QStringLiteral("10"));
    lblSize->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblSize->setAlignment(Qt::AlignCenter);
    scrSize = Place<QScrollBar>(this, t.Rect(4068, 2304, 264, 336), Qt::Vertical);
    scrSize->setRange(SizeMin, SizeMax);
    scrSize->setSingleStep(1);
    scrSize->setPageStep(10);
    SetScrSizeValue(SizeMin);

    const auto check = [&](int left, int top, int width, const QString& caption) {
        return Place<QCheckBox>(this, t.Rect(left, top, width, CheckBoxHeight), caption);
    };
    chkFormat[0] = check(252, 2808, 1632, QStringLiteral("秒を表示"));
    chkFormat[1] = check(252, 3096, 1632, QStringLiteral("AM/PM表示"));
    chkFormat[2] = check(252, 3384, 1632, QStringLiteral("月日を表示"));
    chkSignal = check(252, 3672, 804, QStringLiteral("時報"));
    chkMessage = check(252, 3960, 1632, QStringLiteral("時報ﾒｯｾｰｼﾞ"));
    chk3D = check(2088, 2808, 1344, QStringLiteral("３Ｄ表示"));
    chkBold = check(2088, 3096, 840, QStringLiteral("太字"));
    chkItalic = check(2088, 3384, 1380, QStringLiteral("斜体文字"));
    chkExit = check(2088, 3960, 1416, QStringLiteral("EXIT機能"));

    cmdOK = Place<QPushButton>(this, t.Rect(2088, 4356, 1092, 372), QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdCancel = Place<QPushButton>(this, t.Rect(3276, 4356, 1128, 372), QStringLiteral("ｷｬﾝｾﾙ"));
    EnterPressesTheDefaultButton(*this);

    // A move is reported once it is complete, not while the thumb is dragged.
    for (QScrollBar* bar : {scrY, scrX, scrSize})
        bar->setTracking(false);
}

void frmConfig::ConnectHandlers()
{
    connect(chk3D, &QCheckBox::stateChanged, this, &frmConfig::chk3D_Click);
    connect(chkBold, &QCheckBox::stateChanged, this, &frmConfig::chkBold_Click);
    connect(chkItalic, &QCheckBox::stateChanged, this, &frmConfig::chkItalic_Click);
    connect(cmbFont, &QComboBox::currentIndexChanged, this, &frmConfig::cmbFont_Click);
    connect(scrSize, &QScrollBar::valueChanged, this, &frmConfig::scrSize_Change);
    connect(scrX, &QScrollBar::valueChanged, this, &frmConfig::scrX_Change);
    connect(scrY, &QScrollBar::valueChanged, this, &frmConfig::scrY_Change);
    connect(cmdOK, &QPushButton::clicked, this, &frmConfig::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmConfig::cmdCancel_Click);
}

// Every value shown comes from Settings and the clock window's labels. The
// handlers run whenever a step below changes a control's value, as they do
// for the user, so the order of the steps shapes the preview.
void frmConfig::Form_Load()
{
    Platform& platform = context_.platform;
    const Settings& s = context_.settings;

    const int tx = ToInt16Clamped(platform.TwipsPerPixelX());
    const int ty = ToInt16Clamped(platform.TwipsPerPixelY());
    scrX->setRange(0, OffsetPixels * tx);
    scrX->setSingleStep(tx);
    scrX->setPageStep(OffsetPagePixels * tx);
    scrY->setRange(0, OffsetPixels * ty);
    scrY->setSingleStep(ty);
    scrY->setPageStep(OffsetPagePixels * ty);

    // Values only a hand-edited store can hold are shown as the nearest value
    // the controls can hold.
    const int shadowX = std::clamp<int>(s.ShadowX, 0, scrX->maximum());
    const int shadowY = std::clamp<int>(s.ShadowY, 0, scrY->maximum());
    const int show3D = Switch(s.Show3D);
    const int bold = Switch(s.Bold);

    {
        // Filling the list chooses nothing.
        const QSignalBlocker filling(cmbFont);
        QStringList fonts = platform.ScreenFonts();
        SortLikeList(fonts);
        cmbFont->addItems(fonts);
        cmbFont->setCurrentIndex(-1);
    }
    // Each match is chosen in turn, running cmbFont_Click; the last one stays.
    const QString clockFace = clockLabel_.font().family();
    for (int i = 0; i < cmbFont->count(); ++i) {
        if (cmbFont->itemText(i) == clockFace)
            cmbFont->setCurrentIndex(i);
    }
    // With no entry chosen the list's text field tells which installed face
    // draws the clock's; OK then keeps the clock's face.
    if (cmbFont->currentIndex() < 0)
        cmbFont->setPlaceholderText(QStringLiteral("%1→%2").arg(clockFace, StandIn(*cmbFont, clockLabel_.font())));

    ChangeFont(*lblFont, [&](QFont& font) { font.setFamily(s.FontName); });
    lblFont->adjustSize();

    const int points = ToInt16Clamped(clockLabel_.font().pointSizeF());
    SetScrSizeValue(std::clamp(points, SizeMin, SizeMax));
    lblSize->setText(QString::number(scrSizeValue()));

    SetTextColor(*lblFont, TextColor(clockLabel_));
    SetTextColor(*lblShadow, TextColor(clockShadow_));
    UpdatePreviewBackground();

    lblShadow->move(lblFont->x() + twips_.X(shadowX), lblFont->y() + twips_.Y(shadowY));

    SetCheckValue(*chk3D, show3D);
    // The shadow takes the text's face also while it is hidden: ticking
    // ３Ｄ表示 shows it in that face, not in the design face, when the list
    // did not name the clock's face.
    ChangeFont(*lblShadow, [&](QFont& font) {
        font.setFamily(s.FontName);
        font.setBold(bold != 0);
    });
    if (show3D == 1) {
        optFont->setEnabled(true);
        optShadow->setEnabled(true);
    } else {
        lblShadow->hide();
        optFont->setEnabled(false);
        optShadow->setEnabled(false);
    }

    scrX->setValue(shadowX);
    scrY->setValue(shadowY);
    SetCheckValue(*chkBold, bold);
    SetCheckValue(*chkItalic, Switch(s.Italic));

    for (int i = 0; i < CustomColorCount; ++i)
        SetBackgroundColor(*picColor[FirstCustomCell + i], ColorToRgbValue(s.CustomColor[i]));

    // Each box shows its bit as the clock face reads it.
    for (std::size_t i = 0; i < FormatBits.size(); ++i)
        SetCheckValue(*chkFormat[i], s.FormatCode & FormatBits[i]);
    SetCheckValue(*chkExit, Switch(s.ExitEnabled));
    SetCheckValue(*chkSignal, Switch(s.Signal));
    SetCheckValue(*chkMessage, Switch(s.SignalMessage));

    // The preview keeps the time of the opening, always with seconds.
    lblFont->setText(TimeText(platform.Now()));
    lblFont->adjustSize();
    lblShadow->setText(lblFont->text());

    platform.SetMousePointer(MousePointer::Arrow);
}

int frmConfig::scrSizeValue() const
{
    return SizeMin + SizeMax - scrSize->value();
}

void frmConfig::SetScrSizeValue(int points)
{
    scrSize->setValue(SizeMin + SizeMax - points);
}

void frmConfig::UpdatePreviewBackground()
{
    // White text on white would vanish; the shadow counts also while hidden.
    const bool white = TextColor(*lblShadow) == White || TextColor(*lblFont) == White;
    SetBackgroundColor(*picBack, white ? LightGrey : White);
}

QLabel& frmConfig::ColorTarget() const
{
    return optShadow->isChecked() ? *lblShadow : *lblFont;
}

bool frmConfig::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
        || type == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            if (type == QEvent::MouseButtonPress) {
                pressed_ = watched;
            } else if (type == QEvent::MouseButtonDblClick) {
                DblClick(watched);
            } else {
                // A click is a press and a release on the same control.
                const bool click = pressed_ == watched
                    && static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint());
                pressed_ = nullptr;
                if (click)
                    Click(watched);
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmConfig::Click(QObject* watched)
{
    if (watched == lblFont)
        lblFont_Click();
    else if (watched == lblShadow)
        lblShadow_Click();
    else if (const auto cell = std::find(picColor.begin(), picColor.end(), watched); cell != picColor.end())
        picColor_Click(static_cast<int>(cell - picColor.begin()));
}

void frmConfig::DblClick(QObject* watched)
{
    if (const auto cell = std::find(picColor.begin(), picColor.end(), watched); cell != picColor.end())
        picColor_DblClick(static_cast<int>(cell - picColor.begin()));
}

void frmConfig::lblFont_Click()
{
    optFont->setChecked(true);
}

void frmConfig::lblShadow_Click()
{
    optShadow->setChecked(true);
}

void frmConfig::picColor_Click(int index)
{
    SetTextColor(ColorTarget(), BackColor(*picColor[index]));
    UpdatePreviewBackground();
}

// The click that came first has already judged the preview background for
// the cell's previous colour; the new colour is not judged again.
void frmConfig::picColor_DblClick(int index)
{
    if (index <= LastFixedCell)
        return;
    cmdlgColor.Color = ColorDialogPreset;
    cmdlgColor.ShowColor();
    SetBackgroundColor(*picColor[index], cmdlgColor.Color);
    SetTextColor(ColorTarget(), BackColor(*picColor[index]));
}

void frmConfig::chk3D_Click()
{
    const bool on = chk3D->isChecked();
    lblShadow->setVisible(on);
    optFont->setEnabled(on);
    optShadow->setEnabled(on);
}

void frmConfig::chkBold_Click()
{
    for (QLabel* label : {lblFont, lblShadow})
        ChangeFont(*label, [&](QFont& font) { font.setBold(chkBold->isChecked()); });
    lblFont->adjustSize();
}

void frmConfig::chkItalic_Click()
{
    for (QLabel* label : {lblFont, lblShadow})
        ChangeFont(*label, [&](QFont& font) { font.setItalic(chkItalic->isChecked()); });
    lblFont->adjustSize();
}

void frmConfig::cmbFont_Click()
{
    const QString face = cmbFont->currentText();
    for (QLabel* label : {lblFont, lblShadow}) {
        ChangeFont(*label, [&](QFont& font) {
            font.setFamily(face);
            font.setBold(chkBold->isChecked());
            font.setItalic(chkItalic->isChecked());
        });
    }
    lblFont->adjustSize();
}

void frmConfig::scrSize_Change()
{
    const int points = scrSizeValue();
    lblSize->setText(QString::number(points));
    for (QLabel* label : {lblFont, lblShadow})
        ChangeFont(*label, [&](QFont& font) { font.setPointSize(points); });
    lblFont->adjustSize();
}

void frmConfig::scrX_Change()
{
    lblShadow->move(lblFont->x() + twips_.X(scrX->value()), lblShadow->y());
}

void frmConfig::scrY_Change()
{
    lblShadow->move(lblShadow->x(), lblFont->y() + twips_.Y(scrY->value()));
}

void frmConfig::cmdOK_Click()
{
    Settings& s = context_.settings;
    // With the clock's face not installed nothing is chosen: the clock keeps
    // the face it has.
    s.FontName = cmbFont->currentIndex() < 0 ? clockLabel_.font().family() : cmbFont->currentText();
    s.FontSize = ToInt16Clamped(lblSize->text().toDouble());
    s.Show3D = CheckValue(*chk3D);
    s.FontColor = TextColor(*lblFont);
    s.ShadowColor = TextColor(*lblShadow);
    s.ShadowX = static_cast<qint16>(scrX->value());
    s.ShadowY = static_cast<qint16>(scrY->value());
    s.Bold = CheckValue(*chkBold);
    s.Italic = CheckValue(*chkItalic);

    // The clock's labels size themselves to their text in the new font; the
    // window follows when the clock applies the outcome.
    StyleClockLabel(clockLabel_, s, s.FontColor);
    if (s.Show3D == 1) {
        clockShadow_.show();
        StyleClockLabel(clockShadow_, s, s.ShadowColor);
    } else {
        clockShadow_.hide();
    }

    for (int i = 0; i < CustomColorCount; ++i)
        s.CustomColor[i] = BackColor(*picColor[FirstCustomCell + i]);
    s.FormatCode = 0;
    for (std::size_t i = 0; i < FormatBits.size(); ++i)
        s.FormatCode = static_cast<qint16>(s.FormatCode + FormatBits[i] * CheckValue(*chkFormat[i]));
    s.ExitEnabled = CheckValue(*chkExit);
    s.Signal = CheckValue(*chkSignal);
    s.SignalMessage = CheckValue(*chkMessage);
    context_.appState.MenuResult = MenuOutcome::SettingsChanged;
    accept();
}

void frmConfig::cmdCancel_Click()
{
    reject();
}
