#include "platform/WindowMoves.h"

#include "platform/Xcb.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <chrono>

namespace {

// A window manager echoes a move within moments. A place asked longer ago
// that the window reaches again is the window manager's own move (a window
// manager that answers no move, like XWayland's, is not waited for).
constexpr std::chrono::seconds EchoWait{1};

} // namespace

WindowMoves::WindowMoves()
{
    if (X11Connection())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

void WindowMoves::Move(QWidget& window, const QPoint& corner)
{
    xcb_connection_t* connection = X11Connection();
    if (!connection || !window.isVisible()) {
        window.move(corner);
        return;
    }
    if (window_ != &window)
        asked_.clear();
    window_ = &window;
    // The clock has no frame: the corner the window manager places is the
    // window's own, whichever gravity it reads from the hints.
    const qreal ratio = window.devicePixelRatioF();
    const QPoint place(qRound(corner.x() * ratio), qRound(corner.y() * ratio));
    ForgetUnanswered();
    asked_.push_back({place, std::chrono::steady_clock::now()});
    const std::array<uint32_t, 2> values{static_cast<uint32_t>(place.x()), static_cast<uint32_t>(place.y())};
    xcb_configure_window(connection, static_cast<xcb_window_t>(window.winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values.data());
    xcb_flush(connection);
}

void WindowMoves::ForgetUnanswered()
{
    const auto since = std::chrono::steady_clock::now() - EchoWait;
    while (!asked_.empty() && asked_.front().when < since)
        asked_.pop_front();
}

bool WindowMoves::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (asked_.empty() || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_CONFIGURE_NOTIFY)
        return false;
    const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
    if (!window_ || configure->window != static_cast<xcb_window_t>(window_->internalWinId()))
        return false;
    ForgetUnanswered();
    const QPoint place(configure->x, configure->y);
    const auto echo =
        std::find_if(asked_.begin(), asked_.end(), [&](const Asked& asked) { return asked.place == place; });
    if (echo == asked_.end())
        return false;
    asked_.erase(asked_.begin(), echo + 1);
    // A size the toolkit does not know is news.
    const qreal ratio = window_->devicePixelRatioF();
    return configure->width == qRound(window_->width() * ratio)
           && configure->height == qRound(window_->height() * ratio);
}
