#include "platform/MapPlacedWindow.h"

#include "platform/Xcb.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QTimerEvent>
#include <QWidget>
#include <QWindow>

namespace {

constexpr const char* FollowerName = "MapPlacedWindow";

// Weston learns which surface a new window has within a few milliseconds of
// its map, but a loaded machine was seen to take more than 20 s; a picture
// committed before stays unshown until the next one, a minute later for the
// clock. So a picture twice a second, until the window's own redraw at the
// next minute has come: no guess at how late weston may be, and a copied
// pixel costs nothing.
constexpr int CommitEveryMs = 500;
constexpr int CommitsAfterShow = 61'000 / CommitEveryMs;

} // namespace

void MapPlacedWindow::Follow(QWidget& window)
{
    if (window.findChild<QObject*>(QLatin1String(FollowerName), Qt::FindDirectChildrenOnly))
        return;
    auto* follower = new MapPlacedWindow(window);
    window.installEventFilter(follower);
    // The toolkit's pointer events reach the window system's window first.
    if (QWindow* handle = window.windowHandle())
        handle->installEventFilter(follower);
}

MapPlacedWindow::MapPlacedWindow(QWidget& window) : QObject(&window), window_(window)
{
    setObjectName(QLatin1String(FollowerName));
}

bool MapPlacedWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &window_)
        return MendPointer(*static_cast<QWindow*>(watched), *event);
    if (event->type() == QEvent::Move && QGuiApplication::mouseButtons() == Qt::NoButton) {
        RemapSoon();
    } else if (event->type() == QEvent::Show) {
        commitsLeft_ = CommitsAfterShow;
        if (!commits_.isActive())
            commits_.start(CommitEveryMs, this);
    }
    return false;
}

void MapPlacedWindow::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != commits_.timerId())
        return;
    if (--commitsLeft_ <= 0)
        commits_.stop();
    CommitPicture();
}

bool MapPlacedWindow::MendPointer(QWindow& handle, QEvent& event)
{
    const QEvent::Type type = event.type();
    if (mending_
        || (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove
            && type != QEvent::MouseButtonRelease))
        return false;
    auto& mouse = static_cast<QMouseEvent&>(event);
    // Each press with no other button held starts afresh, also after a
    // release that reached another window.
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    if (press && mouse.buttons() == mouse.button()) {
        pressed_ = true;
        shownAt_ = window_.pos();
    }
    if (!pressed_)
        return false;
    const bool released = type == QEvent::MouseButtonRelease && mouse.buttons() == Qt::NoButton;
    QMouseEvent mended(type, mouse.position(), mouse.scenePosition(), QPointF(shownAt_) + mouse.position(),
                       mouse.button(), mouse.buttons(), mouse.modifiers(), mouse.pointingDevice());
    mended.setTimestamp(mouse.timestamp());
    mending_ = true;
    QCoreApplication::sendEvent(&handle, &mended);
    mending_ = false;
    event.setAccepted(mended.isAccepted());
    if (released) {
        pressed_ = false;
        if (window_.pos() != shownAt_)
            RemapSoon();
    }
    return true;
}

void MapPlacedWindow::RemapSoon()
{
    if (remapPending_)
        return;
    remapPending_ = true;
    QTimer::singleShot(0, this, [this] { Remap(); });
}

void MapPlacedWindow::Remap()
{
    remapPending_ = false;
    xcb_connection_t* connection = X11Connection();
    if (!connection || !window_.isVisible())
        return;
    const auto id = static_cast<xcb_window_t>(window_.winId());
    xcb_unmap_window(connection, id);
    xcb_map_window(connection, id);
    xcb_flush(connection);
}

// A copy of one pixel of the window onto itself.
void MapPlacedWindow::CommitPicture()
{
    xcb_connection_t* connection = X11Connection();
    if (!connection || !window_.isVisible())
        return;
    const auto id = static_cast<xcb_window_t>(window_.winId());
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    xcb_create_gc(connection, gc, id, 0, nullptr);
    xcb_copy_area(connection, id, id, gc, 0, 0, 0, 0, 1, 1);
    xcb_free_gc(connection, gc);
    xcb_flush(connection);
}
