/*
 * Answers property changes on the watched window with client messages to the root window. The
 * constructor hooks the object into the application's native events; the filter picks out changes
 * to the two watched properties, reads the changed one anew and requests only what differs. Three
 * flags, one for each kind of request, hold it back once made until Rearm clears them, so Rearm
 * has to run before each new show.
 */
#include "platform/DesktopStateKeeper.h"

#include "platform/Xcb.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace {

// _NET_WM_STATE's actions, and the source of a request from an application.
constexpr uint32_t RemoveState = 0;
constexpr uint32_t AddState = 1;
constexpr uint32_t FromApplication = 1;
// The most values read of a window's state or workspace.
constexpr uint32_t MostValues = 64;

} // namespace

DesktopStateKeeper::DesktopStateKeeper(QWidget& window, std::vector<xcb_atom_t> states, PropertyAtoms atoms)
    : QObject(&window),
      window_(window),
      connection_(X11Connection()),
      states_(std::move(states)),
      state_(atoms.state),
      workspace_(atoms.workspace),
      demandsAttention_(atoms.demandsAttention)
{
    qGuiApp->installNativeEventFilter(this);
}

// A native event filter removes itself from the application when it goes.
DesktopStateKeeper::~DesktopStateKeeper() = default;

void DesktopStateKeeper::Rearm()
{
    statesAsked_ = attentionRemoved_ = workspacesAsked_ = false;
}

bool DesktopStateKeeper::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks an event that a client sent with SendEvent, so it is masked off
    // before the type is compared.
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
        return false;
    // The window manager writes these seldom: at a map, a workspace change,
    // a request; only then are they read. An unmapped window's are its own.
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    // internalWinId gives 0 while there is no native window, where winId would create one.
    const auto window = static_cast<xcb_window_t>(window_.internalWinId());
    if (!window || notify->window != window || !window_.isVisible())
        return false;
    if (notify->atom == state_)
        KeepStates(window);
    else if (notify->atom == workspace_)
        KeepOnAllWorkspaces(window);
    return false;
}

void DesktopStateKeeper::KeepStates(xcb_window_t window)
{
    const std::vector<uint32_t> states = PropertyValues(connection_, window, state_, XCB_ATOM_ATOM, MostValues);
    const auto has = [&](xcb_atom_t atom) { return std::find(states.begin(), states.end(), atom) != states.end(); };
    // The removal has its own flag, so it still goes out when the mark appears after the states
    // were asked for.
    if (!attentionRemoved_ && has(demandsAttention_)) {
        attentionRemoved_ = true;
        Request(window, state_, {RemoveState, demandsAttention_, 0, FromApplication});
    }
    if (statesAsked_)
        return;
    // A request names at most two states.
    std::vector<xcb_atom_t> missing;
    std::copy_if(states_.begin(), states_.end(), std::back_inserter(missing), [&](xcb_atom_t atom) { return !has(atom); });
    if (missing.empty())
        return;
    // Set only when something was missing: a change that finds every state in place leaves the
    // request for a later one.
    statesAsked_ = true;
    // Three missing states take two requests, the second with 0 in place of a second atom.
    for (std::size_t index = 0; index < missing.size(); index += 2)
        Request(window, state_,
                {AddState, missing[index], index + 1 < missing.size() ? missing[index + 1] : 0, FromApplication});
}

void DesktopStateKeeper::KeepOnAllWorkspaces(xcb_window_t window)
{
    const std::vector<uint32_t> workspace = PropertyValues(connection_, window, workspace_, XCB_ATOM_CARDINAL, MostValues);
    // An empty answer asks for nothing and leaves the one request unspent.
    if (workspacesAsked_ || workspace.empty() || workspace.front() == AllWorkspaces)
        return;
    workspacesAsked_ = true;
    Request(window, workspace_, {AllWorkspaces, FromApplication});
}

void DesktopStateKeeper::Request(xcb_window_t window, xcb_atom_t type, std::initializer_list<uint32_t> data) const
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    if (!screen)
        return;
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = type;
    // Values not given stay 0 from the initialisation above; the array holds five, so a longer
    // list would overrun it.
    std::copy(data.begin(), data.end(), std::begin(request.data.data32));
    // The window manager selects for these masks on the root, which is how the message reaches it.
    xcb_send_event(connection_, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection_);
}
