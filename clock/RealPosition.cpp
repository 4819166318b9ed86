// Where the clock really stands. The window manager may put the window
// somewhere else than the program asked (it keeps a widened window on the
// screen, the user moves it with Alt+drag, a screen goes away); the program
// then takes that place as its own, so that the copy, the next drag and the
// saved position all start from where the user sees the clock. Where the
// window system alone places the window (native Wayland), the program cannot
// learn where it stands: the stored place is kept as it is, neither taken
// from the window nor mended, and a drag is the window system's.

#include "clock/frmChronel.h"

#include "model/SettingsKeys.h"
#include "model/WorkAreaPlace.h"
#include "ui/ChronelContext.h"

#include <QMoveEvent>
#include <QTimer>

#include <algorithm>
#include <utility>

void frmChronel::moveEvent(QMoveEvent* event)
{
    // The program's own moves reach the window at once and are no news, nor
    // is the window system's word that the window stands where it was put.
    if (event->spontaneous() && pos() != twips_.Point(left_, top_))
        followDesktop_->start();
    QWidget::moveEvent(event);
}

bool frmChronel::PlaceKnown() const
{
    return !context_.platform.WindowSystemPlacesWindows();
}

bool frmChronel::AdoptRealPosition()
{
    if (!PlaceKnown())
        return false;
    // A window hidden for a copy of the desktop stands nowhere: the window
    // manager may have handed it back to the root at any place meanwhile (a
    // session's end during the copy saved 0, 0).
    if (!isVisible())
        return false;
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
    // What start-up would write back is in this save.
    startWriteBack_.reset();
    AdoptRealPosition();
    // The clock's own place may be on a monitor that is gone for now.
    TellIfUnsaved(SaveWithPlace(placeAway_.value_or(QPointF(left_, top_))));
}

// The place the store was read with: the window may have moved to where a
// screen shows it since, which the next save keeps.
void frmChronel::WriteBackStart()
{
    if (const std::optional<QPointF> read = std::exchange(startWriteBack_, std::nullopt))
        TellIfUnsaved(SaveWithPlace(*read));
}

bool frmChronel::SaveWithPlace(const QPointF& place)
{
    const QPointF shown(left_, top_);
    left_ = place.x();
    top_ = place.y();
    const bool saved = store_.SaveSettings(context_.settings, *this);
    left_ = shown.x();
    top_ = shown.y();
    return saved;
}

bool frmChronel::ScreensShow(double left, double top) const
{
    const QRect placed = twips_.Rect(left, top, width_, height_);
    const QList<QRect> screens = context_.platform.ScreenAreas();
    return std::any_of(screens.begin(), screens.end(), [&](const QRect& screen) { return screen.intersects(placed); });
}

void frmChronel::MoveToDefaultPlace()
{
    const QRect primary = context_.platform.ScreenAreas().value(0);
    left_ = twips_.FromX(primary.x()) + DefaultWindowEdge;
    top_ = twips_.FromY(primary.y()) + DefaultWindowEdge;
    ApplyGeometry();
}

// A clock wholly off every screen (stored where a monitor was unplugged
// since, or by a hand-edited store) could never be reached again: it has no
// title bar and no taskbar entry. It goes to the default place on the
// primary screen instead. One that a panel hides wholly (the default place
// under a top panel) goes to the nearest place where all of it is clear of
// the panels. A clock that shows any part of itself stays where it was put.
bool frmChronel::KeepReachable()
{
    if (!PlaceKnown())
        return false;
    const bool offScreen = !ScreensShow(left_, top_);
    if (offScreen)
        MoveToDefaultPlace();
    const auto inside = PlaceInWorkArea(twips_.Rect(left_, top_, width_, height_), context_.platform.WorkAreas());
    if (!inside)
        return offScreen;
    left_ = twips_.FromX(inside->x());
    top_ = twips_.FromY(inside->y());
    ApplyGeometry();
    return true;
}

// A monitor taken away with the clock on it: the clock is shown at the
// default place on the primary screen, whatever the window manager did with
// the window meanwhile, but its own place is kept, saved as it was, and
// taken again when a screen shows it once more (the monitor came back).
bool frmChronel::FollowScreens()
{
    if (!PlaceKnown())
        return false;
    if (placeAway_ && ScreensShow(placeAway_->x(), placeAway_->y())) {
        left_ = placeAway_->x();
        top_ = placeAway_->y();
        placeAway_.reset();
        ApplyGeometry();
        return true;
    }
    if (ScreensShow(left_, top_))
        return false;
    if (!placeAway_)
        placeAway_ = QPointF(left_, top_);
    MoveToDefaultPlace();
    return true;
}
