// The clock follows the desktop it stands on. Under a compositing manager it
// is a translucent window that shows the desktop live; without one it shows
// a copy, taken again when the wallpaper or the screen changes. Either mode
// starts by itself when a compositing manager starts or stops.

#include "clock/frmChronel.h"

#include "clock/BackdropSurface.h"
#include "ui/ChronelContext.h"
#include "ui/ClockFaceLabel.h"

#include <QTimer>

namespace {

// Time enough for a window manager on a loaded machine to take away the
// frame of a window that has gone, ms.
constexpr int FrameGoneMs = 500;

} // namespace

void frmChronel::FollowDesktop()
{
    if (closing_)
        return;
    // Not while the text is pressed: a hidden or remade window would lose the
    // pointer, a drag moves the window itself, and a release takes the copy.
    // Nor inside a copy, which runs pending events.
    if (DragCountdown != -1 || capturing_) {
        followPending_ = true;
        return;
    }
    followPending_ = false;
    const bool live = context_.platform.DesktopComposited();
    if (live != liveDesktop_) {
        // The window made anew stands where it was asked to; the window
        // manager is still framing it, so where the X server has it now
        // means nothing yet.
        UseLiveDesktop(live);
        if (!liveDesktop_) {
            // The translucent window has gone, but on a busy desktop the
            // window manager takes its frame away only a moment later, and a
            // copy taken meanwhile would hold the frame's black for good.
            // The window, hidden until its copy shows it, waits that moment.
            desktopChanged_ = true;
            QTimer::singleShot(FrameGoneMs, this, &frmChronel::FollowDesktop);
        }
        return;
    }
    // A clock whose own place no screen shows any more (its monitor was taken
    // away) waits at the default place for it; otherwise the place where it
    // stands is its own.
    if (FollowScreens() || AdoptRealPosition() || desktopChanged_) {
        if (!liveDesktop_)
            CaptureBackdrop();
    }
}

void frmChronel::ResumeFollowing()
{
    if (followPending_)
        followDesktop_->start();
}

void frmChronel::UseLiveDesktop(bool live)
{
    liveDesktop_ = live;
    const bool shown = isVisible();
    // The visual of a native window is chosen when it is made: 32-bit with
    // alpha for a translucent one.
    if (testAttribute(Qt::WA_WState_Created)) {
        hide();
        destroy();
        // The new native window asks for the same place, so that the window
        // manager does not choose one.
        ApplyGeometry();
    }
    setAttribute(Qt::WA_TranslucentBackground, live);
    if (!live)
        setAttribute(Qt::WA_NoSystemBackground, false);
    setAutoFillBackground(!live);
    picChronel->SetTransparent(live);
    // The text is antialiased whatever the desktop's font settings say; over
    // a translucent background in grey only, as the colour fringes of
    // subpixel antialiasing would show against whatever lies behind.
    for (ClockFaceLabel* label : {lblChronel, lblShadow}) {
        QFont font = label->font();
        font.setStyleStrategy(live ? QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias)
                                   : QFont::PreferAntialias);
        label->setFont(font);
    }
    if (live && shown) {
        context_.platform.KeepOnDesktop(*this);
        show();
    }
}
