#include "platform/MapPlacedWindow.h"

#include "platform/Xcb.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QTimerEvent>
#include <QWidget>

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
    if (!window.findChild<QObject*>(QLatin1String(FollowerName), Qt::FindDirectChildrenOnly))
        window.installEventFilter(new MapPlacedWindow(window));
}

MapPlacedWindow::MapPlacedWindow(QWidget& window) : QObject(&window), window_(window)
{
    setObjectName(QLatin1String(FollowerName));
}

bool MapPlacedWindow::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Move && !remapPending_ && QGuiApplication::mouseButtons() == Qt::NoButton) {
        remapPending_ = true;
        QTimer::singleShot(0, this, [this] { Remap(); });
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
