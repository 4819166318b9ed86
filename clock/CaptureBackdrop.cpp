// Without a compositing manager the clock's background is a still copy of
// the desktop under it, taken while the window is hidden, so the text seems
// to stand on the desktop itself.

#include "clock/frmChronel.h"

#include "clock/BackdropSurface.h"
#include "ui/ChronelContext.h"
#include "ui/ClockMonitor.h"

#include <QCoreApplication>

void frmChronel::CaptureBackdrop()
{
    Platform& platform = context_.platform;
    // Under a compositing manager the desktop shows through the window, live:
    // there is nothing to copy, and hiding the window would only make it
    // flicker. At start-up this is still the window's first appearance.
    if (liveDesktop_) {
        if (!isVisible()) {
            platform.KeepOnDesktop(*this);
            show();
        }
        return;
    }
    capturing_ = true;
    hide();
    QCoreApplication::processEvents();

    // A block as large as the whole screen the clock stands on, from the
    // window's corner, which is rounded as the placement rounds it; the
    // surface keeps the part that fits.
    const QRectF screen = ClockMonitor(context_);
    const QRect block(twips_.Point(left_, top_), twips_.Size(screen.width(), screen.height()));
    const QPixmap copy = platform.CopyDesktop(block, *this);
    desktopChanged_ = false;
    // A failed copy leaves the surface as it was.
    if (!copy.isNull())
        picChronel->DrawCopy(copy);
    platform.KeepOnDesktop(*this);
    show();
    capturing_ = false;
    ResumeFollowing();
}
