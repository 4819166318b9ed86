#include "platform/WindowManager.h"

#include "platform/MapPlacedWindow.h"
#include "platform/UnplacingWindowManagers.h"
#include "platform/DesktopStateKeeper.h"
#include "platform/Xcb.h"

#include <QApplication>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <vector>

namespace {

// The window manager answers a frame request within a few milliseconds; the
// wait is bounded so that a silent one costs at most this much, once.
constexpr int FrameAnswerPolls = 40;
constexpr unsigned long FrameAnswerPollMs = 5;

// _NET_WM_WINDOW_OPACITY of a wholly opaque window.
constexpr uint32_t FullOpacity = 0xFFFFFFFF;

// The four CARDINALs of _NET_FRAME_EXTENTS (left, right, top, bottom), once
// the window manager has set them on the window.
std::optional<QMargins> FrameExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents)
{
    const auto reply = Owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4 * sizeof(uint32_t))
        return std::nullopt;
    const auto* value = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return QMargins(static_cast<int>(value[0]), static_cast<int>(value[2]), static_cast<int>(value[1]),
                    static_cast<int>(value[3]));
}

bool WindowManagerSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t feature)
{
    const std::vector<uint32_t> supported =
        PropertyValues(connection, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 1024);
    return std::find(supported.begin(), supported.end(), feature) != supported.end();
}

// Asks the window manager, through _NET_REQUEST_FRAME_EXTENTS, which frame it
// will give the window when it maps it, in device pixels.
std::optional<QMargins> RequestedFrame(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
    if (auto known = FrameExtents(connection, window, extents))
        return known;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (!screen || !WindowManagerSupports(connection, screen->root, request))
        return std::nullopt;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    for (int poll = 0; poll < FrameAnswerPolls; ++poll) {
        if (auto answered = FrameExtents(connection, window, extents))
            return answered;
        QThread::msleep(FrameAnswerPollMs);
    }
    return std::nullopt;
}

// The name the window manager gives itself: _NET_WM_NAME of the window its
// _NET_SUPPORTING_WM_CHECK names (`check`, the root's property asked for
// earlier); empty without one.
QByteArray WindowManagerName(xcb_connection_t* connection, xcb_get_property_cookie_t check, xcb_atom_t wmName,
                             xcb_atom_t utf8)
{
    const std::vector<uint32_t> manager = PropertyValues(connection, check);
    if (manager.size() != 1)
        return {};
    const auto name = Owned(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, manager[0], wmName, utf8, 0, 256), nullptr));
    if (!name || name->format != 8)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(name.get())),
                      xcb_get_property_value_length(name.get()));
}

// Takes WM_TAKE_FOCUS out of the window's WM_PROTOCOLS (the answer to
// `asked`), which Qt puts in whatever the window's input hint says: a window
// manager that sees it offers the focus to the window, and KWin, refusing
// the focus to a window that starts without the user's action, marks it as
// demanding attention.
void RefuseFocusOffers(xcb_connection_t* connection, xcb_window_t window, xcb_get_property_cookie_t asked,
                       xcb_atom_t protocols, xcb_atom_t takeFocus)
{
    std::vector<uint32_t> kept = PropertyValues(connection, asked);
    if (kept.empty())
        return;
    std::erase(kept, takeFocus);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, protocols, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(kept.size()), kept.data());
}

// Whether the window manager has the window in hand (ICCCM WM_STATE
// NormalState). Between a show and that, the window manager is framing it,
// and where the X server has it is a passing place (0, 0 was seen under
// openbox, and saved). A window no window manager handles (none runs, or
// override-redirect) stands where the program put it.
bool InNormalState(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_atom_t state = Atom(connection, "WM_STATE");
    const auto reply = Owned(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, state, state, 0, 2), nullptr));
    constexpr uint32_t NormalState = 1;
    return reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) >= 4
        && *static_cast<const uint32_t*>(xcb_get_property_value(reply.get())) == NormalState;
}

// The frame around a decorated window of the program that is on the screen.
QMargins FrameOfShownWindow()
{
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->windowFlags().testFlag(Qt::FramelessWindowHint))
            continue;
        const QRect outer = window->frameGeometry();
        const QRect inner = window->geometry();
        const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                             outer.bottom() - inner.bottom());
        if (!frame.isNull())
            return frame;
    }
    return {};
}

} // namespace

QMargins WindowFrame(const QWidget& dialog)
{
    if (xcb_connection_t* connection = X11Connection()) {
        // The native window must exist for the window manager to measure it.
        const auto window = static_cast<xcb_window_t>(dialog.winId());
        if (const auto frame = RequestedFrame(connection, window)) {
            const qreal ratio = dialog.devicePixelRatioF();
            return QMargins(qRound(frame->left() / ratio), qRound(frame->top() / ratio),
                            qRound(frame->right() / ratio), qRound(frame->bottom() / ratio));
        }
    }
    return FrameOfShownWindow();
}

QPoint WindowPosition(const QWidget& window, const QPoint& placed)
{
    xcb_connection_t* connection = X11Connection();
    if (!connection || !window.testAttribute(Qt::WA_WState_Created))
        return placed;
    const auto id = static_cast<xcb_window_t>(window.winId());
    if (!InNormalState(connection, id))
        return placed;
    const auto geometry = Owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    if (!geometry)
        return placed;
    const auto corner = Owned(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, id, geometry->root, 0, 0), nullptr));
    if (!corner)
        return placed;
    // The server counts device pixels; the program places windows in Qt's.
    const qreal ratio = window.devicePixelRatioF();
    return QPoint(qRound(corner->dst_x / ratio), qRound(corner->dst_y / ratio));
}

// Asked at each press, which is rare: the window manager may have been
// replaced since the window was shown.
bool PressKeepsPointer(const QWidget&)
{
    xcb_connection_t* connection = X11Connection();
    const xcb_screen_t* screen = connection ? xcb_setup_roots_iterator(xcb_get_setup(connection)).data : nullptr;
    if (!screen)
        return true;
    const auto [supportingCheck, wmName, utf8] =
        Atoms(connection, std::array{"_NET_SUPPORTING_WM_CHECK", "_NET_WM_NAME", "UTF8_STRING"});
    const xcb_get_property_cookie_t managerAsked =
        xcb_get_property(connection, 0, screen->root, supportingCheck, XCB_ATOM_WINDOW, 0, 1);
    return !WindowManagerDropsPressedPointer(WindowManagerName(connection, managerAsked, wmName, utf8));
}

// A desktop widget among windows, as the window managers of the desktop
// matrix (the end-to-end tests) were seen to honour it:
// - a utility window with _NET_WM_STATE_BELOW, not of the desktop or dock
//   type: a desktop window may fall under a desktop-icons window, and a dock
//   stands above applications on some window managers. Every one tried
//   (openbox, xfwm4, KWin, mutter) keeps it below normal windows, also when
//   a click raises it within its layer;
// - _NET_WM_DESKTOP 0xFFFFFFFF (openbox, xfwm4, mutter) and
//   _NET_WM_STATE_STICKY; KWin puts the window on one workspace at its map
//   all the same, and is asked again once it is mapped (DesktopStateKeeper);
// - _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER;
// - no focus: WM_HINTS input off (the clock's Qt::WindowDoesNotAcceptFocus)
//   and no WM_TAKE_FOCUS, so that no window manager offers it the focus.
//   KWin and mutter still mark it as demanding attention when it appears
//   under the focused window; the keeper takes the mark back;
// - no shadow: an empty _GTK_FRAME_EXTENTS, which picom's shipped
//   configuration excludes from shadows (picom 9 ignores _COMPTON_SHADOW);
//   KWin, mutter and xfwm4 draw none around a frameless translucent window
//   anyway. A full _NET_WM_WINDOW_OPACITY keeps picom from dimming the
//   clock as an inactive window.
// - outside the management (override-redirect) of XWayland's window managers
//   of sway and weston, which honour none of it and would not let the clock
//   place itself (WindowManagerUnplacesWidgets says what each did);
// The states are the window's own property while it is unmapped: Qt adds its
// states to them when it maps the window, and the window manager reads them
// then.
void KeepOnDesktop(QWidget& window)
{
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return;
    // This runs before the clock's first window is shown, which waits for
    // it: every atom is asked for at once, then both properties read here.
    const auto [below, sticky, skipTaskbar, skipPager, state, workspace, frameExtents, opacity, supportingCheck,
                wmName, utf8, protocols, takeFocus, demandsAttention] =
        Atoms(connection, std::array{"_NET_WM_STATE_BELOW", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR",
                                     "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE", "_NET_WM_DESKTOP",
                                     "_GTK_FRAME_EXTENTS", "_NET_WM_WINDOW_OPACITY", "_NET_SUPPORTING_WM_CHECK",
                                     "_NET_WM_NAME", "UTF8_STRING", "WM_PROTOCOLS", "WM_TAKE_FOCUS",
                                     "_NET_WM_STATE_DEMANDS_ATTENTION"});
    const xcb_get_property_cookie_t managerAsked =
        xcb_get_property(connection, 0, screen->root, supportingCheck, XCB_ATOM_WINDOW, 0, 1);
    const xcb_get_property_cookie_t protocolsAsked =
        xcb_get_property(connection, 0, id, protocols, XCB_ATOM_ATOM, 0, 32);
    const std::array<xcb_atom_t, 4> states{below, sticky, skipTaskbar, skipPager};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, states.size(), states.data());
    const auto cardinals = [&](xcb_atom_t property, std::initializer_list<uint32_t> values) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, property, XCB_ATOM_CARDINAL, 32,
                            static_cast<uint32_t>(values.size()), std::data(values));
    };
    cardinals(workspace, {AllWorkspaces});
    cardinals(frameExtents, {0, 0, 0, 0});
    cardinals(opacity, {FullOpacity});
    // Read at the next map, as the states are.
    const QByteArray manager = WindowManagerName(connection, managerAsked, wmName, utf8);
    if (WindowManagerUnplacesWidgets(manager)) {
        const uint32_t overrideRedirect = 1;
        xcb_change_window_attributes(connection, id, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    }
    if (WindowManagerPlacesOnlyAtMap(manager))
        MapPlacedWindow::Follow(window);
    RefuseFocusOffers(connection, id, protocolsAsked, protocols, takeFocus);
    auto* keeper = window.findChild<DesktopStateKeeper*>(QString(), Qt::FindDirectChildrenOnly);
    if (!keeper)
        keeper = new DesktopStateKeeper(window, {states.begin(), states.end()}, {state, workspace, demandsAttention});
    keeper->Rearm();
}
