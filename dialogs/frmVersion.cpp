/*
 * Builds a small fixed window whose coloured bottom line is visible at once on two dates and
 * otherwise appears through a gesture on the icon. The event filter turns each press on the icon
 * into a modifier code, and Image1_MouseDown carries the gesture's state from one press to the
 * next in EggArmed. The line's text is chosen once, at construction; the gesture only shows or
 * hides it.
 */
#include "dialogs/frmVersion.h"

#include "dialogs/Place.h"
#include "model/TextForms.h"
#include "platform/Platform.h"
#include "ui/ChronelContext.h"
#include "ui/MouseCodes.h"
#include "ui/Twips.h"
#include "ui/WindowStyle.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// Blue is the highest of the three bytes here, so FF 00 00 is pure blue, not red.
constexpr quint32 Blue = 0xFF0000; // 0x00BBGGRR

const QString CreditLine = QStringLiteral("Made by Chronel Team");

// The birthday line for a month and day ("mm-dd"), or nothing on other days.
QString BirthdayGreeting(const QString& monthDay)
{
    // The constructor passes the last five characters of the date text: "2001-07-07" arrives as
    // "07-07".
    if (monthDay == QStringLiteral("07-07"))
        return QStringLiteral("Happy Birthday To TOVELI");
    if (monthDay == QStringLiteral("11-29"))
        return QStringLiteral("Happy Birthday To Me");
    return {};
}

} // namespace

frmVersion::frmVersion(ChronelContext& context, QWidget* parent)
    : QDialog(parent)
{
    const Twips twips(context.platform);
    setWindowTitle(QStringLiteral("バージョン情報"));
    setWindowFlags(FixedDialogFlags);
    setFont(DesignFont(GothicFace, 12));
    SetBackgroundColor(*this, LightGrey);
    setFixedSize(twips.Size(4335, 1725));
    setWindowIcon(ProgramIcon());
    // The greeting depends on the day the window opens, and on no later day.
    const QString greeting = BirthdayGreeting(DateText(context.platform.Now()).right(5));

    Image1 = Place<QLabel>(this, twips.Rect(180, 180, 480, 480));
    Image1->setPixmap(ProgramIcon());
    Image1->setScaledContents(true);
    // A QLabel has no signal for a press, so the window watches the icon's events itself.
    Image1->installEventFilter(this);
    Label1 = Place<QLabel>(this, twips.Point(825, 270), QStringLiteral("Chronel 32"));
    Label1->setFont(DesignFont(GothicFace, 12, true));
    // The bold font is set after placing, so the label is sized again to fit its text.
    Label1->adjustSize();
    Label3 = Place<QLabel>(this, twips.Point(2790, 255), QStringLiteral("Version " CHRONEL_VERSION));
    Label2 = Place<QLabel>(this, twips.Point(870, 690), QStringLiteral("(C) 1997 Chronel Project"));
    lblDeveloper = Place<QLabel>(this, twips.Point(240, 1200), greeting.isEmpty() ? CreditLine : greeting);
    SetTextColor(*lblDeveloper, Blue);
    lblDeveloper->setHidden(greeting.isEmpty());
    Command1 = Place<QPushButton>(this, twips.Rect(3150, 1110, 915, 405), QStringLiteral("OK"));
    Command1->setDefault(true);
    EnterPressesTheDefaultButton(*this);
    connect(Command1, &QPushButton::clicked, this, &frmVersion::Command1_Click);
}

void frmVersion::Image1_MouseDown(qint16 shift)
{
    // The code must match exactly: Shift with Ctrl gives 3 and arms nothing.
    if (shift == 1 && EggArmed == 0) {
        EggArmed = 1;
        return;
    }
    // Ctrl after Shift shows the line. Any other press that gets here hides it, a greeting
    // included, and each one disarms: Shift, Shift, Ctrl ends hidden.
    lblDeveloper->setVisible(shift == 2 && EggArmed == 1);
    EggArmed = 0;
}

void frmVersion::Command1_Click()
{
    accept();
}

void frmVersion::keyPressEvent(QKeyEvent* event)
{
    // Esc presses a window's cancel button, and this one has none.
    if (event->matches(QKeySequence::Cancel))
        return;
    QDialog::keyPressEvent(event);
}

bool frmVersion::eventFilter(QObject* watched, QEvent* event)
{
    // A quick second press arrives as MouseButtonDblClick and is not counted.
    if (watched == Image1 && event->type() == QEvent::MouseButtonPress)
        Image1_MouseDown(ShiftCode(static_cast<QMouseEvent*>(event)->modifiers()));
    return QDialog::eventFilter(watched, event);
}
