#include "dialogs/frmMessage.h"

#include "dialogs/OuterFrame.h"
#include "dialogs/Place.h"
#include "platform/Platform.h"
#include "ui/ChronelContext.h"
#include "ui/ClockMonitor.h"
#include "ui/Twips.h"
#include "ui/WindowStyle.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int CountdownMs = 10000;
constexpr double DesignWidth = 3495;    // twips, replaced by the first layout
constexpr double ClientHeight = 1635;   // twips, never changed
constexpr double LabelLeft = 900;       // twips
constexpr double WidthBeyondLabel = 1400; // twips, from the label's width to the window's outer width
constexpr double OKWidth = 1125;        // twips

} // namespace

frmMessage::frmMessage(ChronelContext& context)
    : timMessage(new QTimer(this)), context_(context)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Above the program's other windows, the clock among them.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Chronel"));
    const QPixmap icon = ProgramIcon();
    setWindowIcon(icon);
    setFont(DesignFont(GothicFace, 12));
    SetBackgroundColor(*this, LightGrey);

    const Twips twips(context_.platform);
    // Fixed in size before the layout asks for its frame: a window manager
    // answers for a window that can be resized with a frame of resize
    // handles, which the shown window then does not have.
    setFixedSize(twips.Size(DesignWidth, ClientHeight));
    // Sized to its caption when the caption is set.
    lblMessage = Place<QLabel>(this, twips.Point(LabelLeft, 330));
    // An alarm's message is shown as typed, "<" and all.
    lblMessage->setTextFormat(Qt::PlainText);
    lblMessage->setFont(DesignFont(GothicFace, 12, true));

    cmdOK = Place<QPushButton>(this, twips.Rect(930, 960, OKWidth, 405), QStringLiteral("OK"));
    cmdOK->setFont(DesignFont(PGothicFace, 9));
    cmdOK->setDefault(true);
    EnterPressesTheDefaultButton(*this);
    connect(cmdOK, &QPushButton::clicked, this, &frmMessage::cmdOK_Click);

    Image1 = Place<QLabel>(this, twips.Rect(240, 210, 480, 480));
    Image1->setPixmap(icon);
    Image1->setScaledContents(true);

    // Ten seconds, not the few per cent more a coarse timer may take.
    timMessage->setTimerType(Qt::PreciseTimer);
    timMessage->setInterval(CountdownMs);
    connect(timMessage, &QTimer::timeout, this, &frmMessage::timMessage_Timer);
    timMessage->start();
}

void frmMessage::SetMessageText(const QString& text)
{
    lblMessage->setText(text);
    lblMessage_Change();
}

void frmMessage::lblMessage_Change()
{
    lblMessage->adjustSize();
    Platform& platform = context_.platform;
    const Twips twips(platform);
    const QMargins frame = platform.WindowFrame(*this);

    // Widths and places in twips; the rules measure the outer window.
    // Centred on the clock's monitor, where the user looks for the clock.
    const QRectF screen = ClockMonitor(context_);
    // No wider than that monitor: window managers put a wider window where
    // they like, not in the middle, and its OK then stands off the screen. A
    // text too long for it is cut off at the window's right edge.
    const double outerWidth = std::min(twips.FromX(lblMessage->width()) + WidthBeyondLabel, screen.width());
    const double outerHeight = ClientHeight + twips.FromY(frame.top() + frame.bottom());
    const double left = screen.left() + screen.width() / 2 - outerWidth / 2;
    const double top = screen.top() + screen.height() / 2 - outerHeight / 2;

    const QSize client(twips.X(outerWidth) - frame.left() - frame.right(), twips.Y(ClientHeight));
    setFixedSize(client);
    MoveOuterCorner(platform, *this, {left, top});
    cmdOK->move(twips.X(outerWidth / 2 - OKWidth / 2), cmdOK->y());
}

void frmMessage::cmdOK_Click()
{
    close();
}

void frmMessage::timMessage_Timer()
{
    close();
}

void frmMessage::closeEvent(QCloseEvent* event)
{
    // OK, the countdown and the title bar all end the window the same way.
    timMessage->stop();
    event->accept();
}

void frmMessage::reject() {}

void ShowMessage(ChronelContext& context, const QString& text, bool modal)
{
    auto* window = qobject_cast<frmMessage*>(context.messageWindow.data());
    if (!window) {
        window = new frmMessage(context);
        context.messageWindow = window;
    }
    window->SetMessageText(text);

    // A modal dialog of the program blocks every window opened after it that
    // is not modal itself. While one is open the message is shown modal too,
    // so that its OK can be pressed; the dialog works again once it has gone.
    // A window once modal stays so: a modal caller may be waiting for it.
    const QWidget* dialog = QApplication::activeModalWidget();
    const bool blocking = modal || window->isModal() || (dialog && dialog != window);
    const Qt::WindowModality modality = blocking ? Qt::ApplicationModal : Qt::NonModal;
    if (window->windowModality() != modality) {
        // Qt takes a new modality only when the window is shown again.
        window->hide();
        window->setWindowModality(modality);
    }
    window->show();
    window->raise();
    window->activateWindow();

    if (modal) {
        QEventLoop closed;
        QObject::connect(window, &QObject::destroyed, &closed, &QEventLoop::quit);
        closed.exec();
    }
}
