// The mouse gestures on the clock text: drag, the popup menu, and the quick
// shut-down and log-off.

#include "clock/frmChronel.h"

#include "dialogs/frmMenu.h"
#include "model/Rounding.h"
#include "ui/ChronelContext.h"
#include "ui/ClockFaceLabel.h"
#include "ui/MouseCodes.h"

#include <QCursor>
#include <QMouseEvent>

namespace {

// The drag starts on the fifth move event after a press.
constexpr qint16 MovesBeforeDrag = 5;

// Asked before a shut-down or log-off that would end every program at once.
const QString ShutDownQuestion = QStringLiteral("コンピュータの電源を切ります。よろしいですか？");
const QString LogOffQuestion = QStringLiteral("ログオフします。よろしいですか？");

} // namespace

void frmChronel::lblChronel_MouseDown(qint16 button, qint16 shift, float x, float y)
{
    context_.appState.LastButton = button;
    context_.appState.LastShift = shift;
    // Where the pointer's events stop once it is off the window, the window
    // follows the pointer from its first move: within five moves the pointer
    // would have left the text, and the drag with it.
    DragCountdown = button == 1 && !context_.platform.PressKeepsPointer(*this) ? 1 : MovesBeforeDrag;
    movedSincePress_ = false;
    GrabX = ToInt16Clamped(x);
    GrabY = ToInt16Clamped(y);
}

void frmChronel::lblChronel_MouseMove(qint16 button, qint16, float x, float y)
{
    if (DragCountdown > 0)
        --DragCountdown;
    if (DragCountdown != 0 || button != 1)
        return;
    // Where the window system places windows, the drag is its own: the
    // press is over for the clock, whose place stays the stored one.
    if (context_.platform.WindowSystemPlacesWindows()) {
        DragCountdown = -1;
        context_.platform.MoveWithPointer(*this);
        ResumeFollowing();
        return;
    }
    // The grabbed point comes back under the pointer. Single precision, as
    // the position is kept.
    MoveWindowTo(static_cast<float>(WindowLeft()) + x - GrabX, static_cast<float>(WindowTop()) + y - GrabY);
    movedSincePress_ = true;
}

void frmChronel::lblChronel_MouseUp(qint16 button, qint16, float x, float)
{
    if (button == 2 && DragCountdown > 0) {
        RunMenuCycle(x);
        if (closing_)
            return;
    } else {
        // The toolkit learns of each step of the drag only from the window
        // system's word, which may still be on its way: its idea of the
        // place is made the clock's before the window hides and shows again.
        if (movedSincePress_)
            ApplyGeometry();
        // A fresh copy of the desktop under the window's (new) place.
        CaptureBackdrop();
        // The new place is kept at once: should the X server go away, the
        // program is ended without its closing save.
        if (movedSincePress_)
            TellIfUnsaved(store_.SaveSettings(context_.settings, *this));
    }
    DragCountdown = -1;
    ResumeFollowing();
}

void frmChronel::RunMenuCycle(float x)
{
    AppState& state = context_.appState;
    state.MenuResult = MenuOutcome::Nothing;
    state.MenuAnchorX = ToInt32Clamped(WindowLeft() + x);
    popupMenu_(QCursor::pos());
    // A session that ended while the menu was open has closed the clock.
    if (closing_)
        return;
    if (state.MenuResult == MenuOutcome::EndProgram)
        close();
    else if (state.MenuResult == MenuOutcome::SettingsChanged)
        ApplySettingsChanged();
}

void frmChronel::lblChronel_Click()
{
    const AppState& state = context_.appState;
    if (state.LastButton == 1 && context_.settings.ExitEnabled == 1 && state.LastShift == 1)
        QuickExit(ExitRequest::ShutDown);
}

void frmChronel::lblChronel_DblClick()
{
    const AppState& state = context_.appState;
    if (state.LastButton != 1 || context_.settings.ExitEnabled != 1)
        return;
    QuickExit(state.LastShift == 2 ? ExitRequest::LogOff : ExitRequest::ShutDown);
}

void frmChronel::QuickExit(ExitRequest request)
{
    Platform& platform = context_.platform;
    platform.SetMousePointer(MousePointer::ArrowHourglass);
    SaveSettings();
    platform.ExitWindows(request, [this, request] { return ConfirmUnaskedExit(request); });
}

// Without a session manager the system ends every program at once, none of
// them asked to save its work: the user says so first. No means the gesture
// did nothing, and the pointer is the arrow again.
bool frmChronel::ConfirmUnaskedExit(ExitRequest request)
{
    if (closing_)
        return false;
    Platform& platform = context_.platform;
    const QString& question = request == ExitRequest::LogOff ? LogOffQuestion : ShutDownQuestion;
    if (platform.MessageBox(nullptr, question, MessageBoxStyle::YesNoQuestion) == MessageBoxResult::Yes)
        return true;
    platform.SetMousePointer(MousePointer::Arrow);
    return false;
}

bool frmChronel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblChronel && ForwardLabelMouse(*event))
        return true;
    return QWidget::eventFilter(watched, event);
}

// Qt reports a double-click as press, release, double-click, release; the
// handlers expect press, release, click, double-click, release: the second
// press is the double-click itself, and its release brings no click.
bool frmChronel::ForwardLabelMouse(QEvent& event)
{
    const QEvent::Type type = event.type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseButtonDblClick)
        return false;
    auto& mouse = static_cast<QMouseEvent&>(event);
    // Only the left button double-clicks. Qt reports a quick second press of
    // any button as a double-click; taken as one, a right click soon after
    // the last, as when the menu was dismissed and asked for again, left its
    // release unarmed and opened no menu.
    const bool press = type == QEvent::MouseButtonPress
                       || (type == QEvent::MouseButtonDblClick && mouse.button() != Qt::LeftButton);
    // A drag starts from where the window stands, also when the window
    // manager has just moved it.
    if (press)
        AdoptRealPosition();
    // Twips from the label's corner. The label sits at the window's corner;
    // the offset is taken from the screen position and the pixel where the
    // window was put, because motion events reported before a move of the
    // window has reached the screen are relative to its old place.
    const QPointF fromCorner = mouse.globalPosition() - QPointF(twips_.Point(WindowLeft(), WindowTop()));
    const auto x = static_cast<float>(twips_.FromX(fromCorner.x()));
    const auto y = static_cast<float>(twips_.FromY(fromCorner.y()));
    const qint16 shift = ShiftCode(mouse.modifiers());

    if (press) {
        lblChronel_MouseDown(ButtonCode(mouse.button()), shift, x, y);
        return true;
    }
    switch (type) {
    case QEvent::MouseMove:
        lblChronel_MouseMove(ButtonCode(mouse.buttons()), shift, x, y);
        break;
    case QEvent::MouseButtonDblClick:
        releaseEndsDoubleClick_ = true;
        lblChronel_DblClick();
        break;
    default: {
        const bool clicked = !releaseEndsDoubleClick_ && lblChronel->rect().contains(mouse.position().toPoint());
        releaseEndsDoubleClick_ = false;
        lblChronel_MouseUp(ButtonCode(mouse.button()), shift, x, y);
        if (clicked && !closing_)
            lblChronel_Click();
        break;
    }
    }
    return true;
}
