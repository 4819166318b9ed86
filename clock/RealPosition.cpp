// Where the clock really stands. The window manager may put the window
// somewhere else than the program asked (it keeps a widened window on the
// screen, the user moves it with Alt+drag, a screen goes away); the program
// then takes that place as its own, so that the copy, the next drag and the
// saved position all start from where the user sees the clock.

#include "clock/frmChronel.h"

#include "model/SettingsKeys.h"
#include "ui/ChronelContext.h"

#include <QMoveEvent>
#include <QTimer>

#include <algorithm>

void frmChronel::moveEvent(QMoveEvent* event)
{
    // The program's own moves reach the window at once and are no news, nor
    // is the window system's word that the window stands where it was put.
    if (event->spontaneous() && pos() != twips_.Point(left_, top_))
        followDesktop_->start();
    QWidget::moveEvent(event);
}

bool frmChronel::AdoptRealPosition()
{
    // An edge keeps its twips, fractions included, as long as they still
    // round to the pixel where the window stands.
    const QPoint real = context_.platform.WindowPosition(*this);
    bool moved = false;
    if (twips_.X(left_) != real.x()) {
        left_ = twips_.FromX(real.x());
        moved = true;
    }
    if (twips_.Y(top_) != real.y()) {
        top_ = twips_.FromY(real.y());
        moved = true;
    }
    // The toolkit's own idea of the place can be wrong after the window
    // manager framed the window anew; it must not put the window back there
    // at the next resize.
    if (pos() != real)
        ApplyGeometry();
    return moved;
}

void frmChronel::SaveSettings()
{
    AdoptRealPosition();
    TellIfUnsaved(store_.SaveSettings(context_.settings, *this));
}

// A clock wholly off every screen (stored where a monitor was unplugged
// since, a hand-edited store, or standing on a monitor taken away while it
// runs) could never be reached again: it has no title bar and no taskbar
// entry. It goes to the default place on the primary screen instead. A clock
// that shows any part of itself stays where it was put.
bool frmChronel::KeepReachable()
{
    const QRect placed = twips_.Rect(left_, top_, width_, height_);
    const QList<QRect> screens = context_.platform.ScreenAreas();
    if (std::any_of(screens.begin(), screens.end(), [&](const QRect& screen) { return screen.intersects(placed); }))
        return false;
    const QRect primary = screens.value(0);
    left_ = twips_.FromX(primary.x()) + DefaultWindowEdge;
    top_ = twips_.FromY(primary.y()) + DefaultWindowEdge;
    ApplyGeometry();
    return true;
}
