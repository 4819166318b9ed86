#include "platform/DesktopWatcher.h"

#include "platform/CompositorMove.h"
#include "platform/Xcb.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>

#include <xcb/xfixes.h>

#include <string>

namespace {

// The X screen that DISPLAY names, as the toolkit connected to it.
int ScreenNumber()
{
    // The null start value keeps the free below valid when parsing fails before allocating a host.
    // Given a null name, xcb_parse_display reads DISPLAY: ":1.2" yields display 1 and screen 2.
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    if (!xcb_parse_display(nullptr, &host, &display, &screen))
        screen = 0;
    std::free(host);
    return screen;
}

const xcb_screen_t* ScreenOf(xcb_connection_t* connection, int number)
{
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // rem counts the screens left, so a number beyond the last one ends the loop and gives null.
    for (int index = 0; screens.rem; ++index, xcb_screen_next(&screens)) {
        if (index == number)
            return screens.data;
    }
    return nullptr;
}

// The selection a compositing manager owns for the screen.
xcb_atom_t CompositorSelection(xcb_connection_t* connection, int screen)
{
    // Screen 0 gives "_NET_WM_CM_S0"; each X screen has its own selection.
    return Atom(connection, ("_NET_WM_CM_S" + std::to_string(screen)).c_str());
}

} // namespace

DesktopWatcher::DesktopWatcher() = default;

// A native event filter removes itself from the application when it goes.
DesktopWatcher::~DesktopWatcher() = default;

bool DesktopWatcher::Composited() const
{
    // A Wayland compositor composites, whichever name Qt's Wayland plugin
    // runs under (wayland-egl too).
    if (CompositorPlacesWindows())
        return true;
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return false;
    const xcb_atom_t selection =
        compositorSelection_ != XCB_ATOM_NONE ? compositorSelection_ : CompositorSelection(connection, ScreenNumber());
    const auto owner = Owned(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

void DesktopWatcher::OnDesktopChange(std::function<void()> changed)
{
    // Must be read before the move below: an earlier callback means the connections exist, and a
    // second set would report each change twice.
    const bool watching = static_cast<bool>(changed_);
    changed_ = std::move(changed);
    if (watching || !qGuiApp)
        return;
    // Without an X11 connection this returns early, and the screen signals below are still
    // connected.
    WatchX11();
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        WatchScreen(screen);
        Changed();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &DesktopWatcher::Changed);
    // Screens already present send no screenAdded, so they are connected here.
    for (QScreen* screen : QGuiApplication::screens())
        WatchScreen(screen);
}

void DesktopWatcher::WatchX11()
{
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return;
    const int number = ScreenNumber();
    const xcb_screen_t* screen = ScreenOf(connection, number);
    if (!screen)
        return;
    root_ = screen->root;

    // Every question is asked before the first answer is waited for: the
    // watch starts before the clock's first window, which waits for it.
    const xcb_get_window_attributes_cookie_t attributesAsked = xcb_get_window_attributes(connection, root_);
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    const bool xfixesPresent = xfixes && xfixes->present;
    xcb_xfixes_query_version_cookie_t versionAsked{};
    if (xfixesPresent)
        versionAsked = xcb_xfixes_query_version(connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION);
    const std::string selectionName = "_NET_WM_CM_S" + std::to_string(number);
    const auto [rootPixmap, setRootPixmap, compositorSelection] =
        Atoms(connection, std::array{"_XROOTPMAP_ID", "ESETROOT_PMAP_ID", selectionName.c_str()});
    rootPixmap_ = rootPixmap;
    setRootPixmap_ = setRootPixmap;
    compositorSelection_ = compositorSelection;

    // The root's event mask is per client: Qt's own events there stay, and
    // property changes are added.
    const auto attributes = Owned(xcb_get_window_attributes_reply(connection, attributesAsked, nullptr));
    const uint32_t mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, root_, XCB_CW_EVENT_MASK, &mask);

    // A compositing manager is told by the owner of its selection; XFixes
    // reports each change of owner, also when the owner ends.
    if (xfixesPresent) {
        const auto version = Owned(xcb_xfixes_query_version_reply(connection, versionAsked, nullptr));
        if (version) {
            xcb_xfixes_select_selection_input(connection, root_, compositorSelection_,
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                                  | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                                  | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
            xfixesFirstEvent_ = xfixes->first_event;
        }
    }
    xcb_flush(connection);
    qGuiApp->installNativeEventFilter(this);
}

void DesktopWatcher::WatchScreen(QScreen* screen)
{
    // Qt drops this connection when either the screen or the watcher is destroyed, so a removed
    // screen needs no disconnect.
    connect(screen, &QScreen::geometryChanged, this, &DesktopWatcher::Changed);
}

void DesktopWatcher::Changed()
{
    if (changed_)
        changed_();
}

bool DesktopWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client: 0x9C becomes 0x1C, which is 28,
    // PropertyNotify.
    const uint8_t type = event->response_type & 0x7F;
    if (type == XCB_PROPERTY_NOTIFY) {
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        // Property events of other windows pass through here too, so the window is compared as
        // well as the atom.
        if (notify->window == root_ && (notify->atom == rootPixmap_ || notify->atom == setRootPixmap_))
            Changed();
    } else if (xfixesFirstEvent_ && type == xfixesFirstEvent_ + XCB_XFIXES_SELECTION_NOTIFY) {
        // The server assigns extension event codes at run time, so they count from the first one.
        // The selection event's offset is 0, and without the nonzero test an X error, whose type
        // is 0, would match while XFixes is not watched.
        const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
        if (notify->selection == compositorSelection_)
            Changed();
    }
    // Qt handles every event as well.
    return false;
}
