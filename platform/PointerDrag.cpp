#include "platform/PointerDrag.h"

#include "platform/Xcb.h"

#include <xcb/xcbext.h>
#include <xcb/xinput.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QSocketNotifier>
#include <QWindow>

#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

constexpr uint16_t HeldEvents =
    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;

Qt::MouseButton ButtonOf(uint8_t detail)
{
    switch (detail) {
    case 1:
        return Qt::LeftButton;
    case 2:
        return Qt::MiddleButton;
    case 3:
        return Qt::RightButton;
    default:
        return Qt::NoButton;
    }
}

// The flags of `table` whose X key and button mask `state` holds.
template <typename Flags>
Flags FlagsOf(uint16_t state, std::initializer_list<std::pair<uint16_t, typename Flags::enum_type>> table)
{
    Flags flags;
    for (const auto& [mask, flag] : table)
        flags.setFlag(flag, (state & mask) != 0);
    return flags;
}

Qt::MouseButtons ButtonsOf(uint16_t state)
{
    return FlagsOf<Qt::MouseButtons>(state, {{XCB_BUTTON_MASK_1, Qt::LeftButton},
                                             {XCB_BUTTON_MASK_2, Qt::MiddleButton},
                                             {XCB_BUTTON_MASK_3, Qt::RightButton}});
}

Qt::KeyboardModifiers ModifiersOf(uint16_t state)
{
    return FlagsOf<Qt::KeyboardModifiers>(state, {{XCB_MOD_MASK_SHIFT, Qt::ShiftModifier},
                                                  {XCB_MOD_MASK_CONTROL, Qt::ControlModifier},
                                                  {XCB_MOD_MASK_1, Qt::AltModifier}});
}

} // namespace

PointerDrag::PointerDrag() = default;

PointerDrag::~PointerDrag()
{
    End();
    ownEvents_.reset();
    if (opening_.joinable()) {
        opening_.join();
        own_ = opened_.exchange(nullptr);
    }
    if (own_)
        xcb_disconnect(own_);
}

void PointerDrag::Move(QWidget& window, const QPoint& corner)
{
    xcb_connection_t* connection = X11Connection();
    if (!connection || !window.isVisible()) {
        window.move(corner);
        return;
    }
    // A window made anew since the drag began is another X window.
    if (window_ && (window_ != &window || !handle_ || window.internalWinId() != id_))
        End();
    if (!window_ && QGuiApplication::mouseButtons() != Qt::NoButton) {
        qtConnection_ = connection;
        Begin(window);
    }
    if (window_ && !held_ && !holdAsked_)
        HoldPointer();
    placed_ = corner;
    // The clock has no frame: the corner the window manager places is the
    // window's own, whichever gravity it reads from the hints.
    const qreal ratio = window.devicePixelRatioF();
    const std::array<uint32_t, 2> place{static_cast<uint32_t>(qRound(corner.x() * ratio)),
                                        static_cast<uint32_t>(qRound(corner.y() * ratio))};
    // On the toolkit's connection, held or not, which wakes none of its
    // threads: the X server then takes the moves, the toolkit's own move at
    // the end and its selections put back in the order they were made.
    xcb_configure_window(connection, static_cast<xcb_window_t>(window.winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place.data());
    xcb_flush(connection);
}

std::optional<QPoint> PointerDrag::Placed(const QWidget& window) const
{
    if (window_ != &window)
        return std::nullopt;
    return placed_;
}

void PointerDrag::Begin(QWidget& window)
{
    window_ = &window;
    handle_ = window.windowHandle();
    id_ = static_cast<xcb_window_t>(window.winId());
    // The release that ends the drag reaches the window whichever connection
    // brought it.
    handle_->installEventFilter(this);
    // What the toolkit's connection hears of the window is read back, to be
    // put back whole at the end: event masks are each client's own. The
    // press gave the toolkit its client pointer and the device under it.
    const auto askedAttributes = xcb_get_window_attributes(qtConnection_, id_);
    const auto askedSelections = xcb_input_xi_get_selected_events(qtConnection_, id_);
    const auto askedPointer = xcb_input_xi_get_client_pointer(qtConnection_, XCB_WINDOW_NONE);
    const auto askedDevices = xcb_input_xi_query_device(qtConnection_, XCB_INPUT_DEVICE_ALL);
    const auto attributes = Owned(xcb_get_window_attributes_reply(qtConnection_, askedAttributes, nullptr));
    toolkitSelections_.reset(xcb_input_xi_get_selected_events_reply(qtConnection_, askedSelections, nullptr));
    const auto pointer = Owned(xcb_input_xi_get_client_pointer_reply(qtConnection_, askedPointer, nullptr));
    const auto devices = Owned(xcb_input_xi_query_device_reply(qtConnection_, askedDevices, nullptr));
    toolkitPointers_.clear();
    if (pointer && devices) {
        toolkitPointers_.push_back(pointer->deviceid);
        for (auto device = xcb_input_xi_query_device_infos_iterator(devices.get()); device.rem;
             xcb_input_xi_device_info_next(&device)) {
            if (device.data->type == XCB_INPUT_DEVICE_TYPE_SLAVE_POINTER
                && device.data->attachment == pointer->deviceid)
                toolkitPointers_.push_back(device.data->deviceid);
        }
    }
    if (attributes) {
        toolkitMask_ = attributes->your_event_mask;
        const uint32_t quiet = toolkitMask_ & ~static_cast<uint32_t>(XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        xcb_change_window_attributes(qtConnection_, id_, XCB_CW_EVENT_MASK, &quiet);
    }
    if (!own_ && !opening_.joinable())
        opening_ = std::thread([this] { opened_ = xcb_connect(nullptr, nullptr); });
}

void PointerDrag::End()
{
    if (handle_)
        handle_->removeEventFilter(this);
    if (held_) {
        xcb_ungrab_pointer(own_, XCB_CURRENT_TIME);
        xcb_flush(own_);
    }
    if (window_ && window_->internalWinId() == id_) {
        if (held_)
            SelectToolkitPointerEvents(true);
        if (toolkitMask_ != 0)
            xcb_change_window_attributes(qtConnection_, id_, XCB_CW_EVENT_MASK, &toolkitMask_);
        xcb_flush(qtConnection_);
    }
    held_ = false;
    toolkitSelections_.reset();
    window_ = nullptr;
    handle_ = nullptr;
    id_ = XCB_WINDOW_NONE;
    toolkitMask_ = 0;
}

void PointerDrag::HoldPointer()
{
    // xcb_connect gives a connection, possibly one in error, never null.
    if (!own_ && opened_ != nullptr) {
        opening_.join();
        own_ = opened_.exchange(nullptr);
        if (xcb_connection_has_error(own_)) {
            xcb_disconnect(own_);
            own_ = nullptr;
            return;
        }
        ownEvents_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(own_), QSocketNotifier::Read);
        connect(ownEvents_.get(), &QSocketNotifier::activated, this, &PointerDrag::ReadHeld);
    }
    if (!own_)
        return;
    // The press gave the toolkit's connection the pointer and the device,
    // through XInput; another client's hold is refused until it lets go, and
    // the device's events would still go to the toolkit.
    for (const uint16_t device : toolkitPointers_)
        xcb_input_xi_ungrab_device(qtConnection_, XCB_CURRENT_TIME, device);
    xcb_flush(qtConnection_);
    holdCookie_ = xcb_grab_pointer(own_, 0, id_, HeldEvents, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                   XCB_WINDOW_NONE, XCB_CURSOR_NONE, XCB_CURRENT_TIME);
    holdAsked_ = true;
    xcb_flush(own_);
}

void PointerDrag::ReadHeld()
{
    if (holdAsked_) {
        void* answer = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (xcb_poll_for_reply(own_, holdCookie_.sequence, &answer, &error)) {
            holdAsked_ = false;
            const auto reply = Owned(static_cast<xcb_grab_pointer_reply_t*>(answer));
            std::free(error);
            const bool granted = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
            // Refused (the toolkit's hold was still there), the next move asks
            // again; a drag that ended meanwhile lets go at once.
            held_ = granted && window_;
            if (held_)
                SelectToolkitPointerEvents(false);
            if (granted && !window_) {
                xcb_ungrab_pointer(own_, XCB_CURRENT_TIME);
                xcb_flush(own_);
            }
        }
    }
    while (xcb_generic_event_t* event = xcb_poll_for_event(own_)) {
        HandOn(*event);
        std::free(event);
    }
    if (xcb_connection_has_error(own_)) {
        held_ = false;
        holdAsked_ = false;
        ownEvents_.reset();
        xcb_disconnect(own_);
        own_ = nullptr;
    }
}

// The hold takes the core pointer's events from the toolkit, not those of
// the device behind it, which the toolkit's selection on the window covers
// too (it asks for the events of every device): while the pointer is held
// the toolkit's connection asks for none.
void PointerDrag::SelectToolkitPointerEvents(bool selected)
{
    if (!toolkitSelections_)
        return;
    const int count = xcb_input_xi_get_selected_events_masks_length(toolkitSelections_.get());
    if (selected) {
        xcb_input_xi_select_events(qtConnection_, id_, static_cast<uint16_t>(count),
                                   xcb_input_xi_get_selected_events_masks_iterator(toolkitSelections_.get()).data);
    } else {
        std::vector<xcb_input_event_mask_t> none;
        for (auto mask = xcb_input_xi_get_selected_events_masks_iterator(toolkitSelections_.get()); mask.rem;
             xcb_input_event_mask_next(&mask))
            none.push_back({mask.data->deviceid, 0});
        xcb_input_xi_select_events(qtConnection_, id_, static_cast<uint16_t>(none.size()), none.data());
    }
    xcb_flush(qtConnection_);
}

void PointerDrag::HandOn(const xcb_generic_event_t& event)
{
    const uint8_t kind = event.response_type & 0x7F;
    if (!handle_ || (kind != XCB_MOTION_NOTIFY && kind != XCB_BUTTON_PRESS && kind != XCB_BUTTON_RELEASE))
        return;
    // Motions and button events share one layout.
    const auto& pointer = reinterpret_cast<const xcb_button_press_event_t&>(event);
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons buttons = ButtonsOf(pointer.state);
    if (kind != XCB_MOTION_NOTIFY) {
        button = ButtonOf(pointer.detail);
        if (button == Qt::NoButton)
            return; // a wheel's turn
        type = kind == XCB_BUTTON_PRESS ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease;
        buttons.setFlag(button, kind == XCB_BUTTON_PRESS);
    }
    const qreal ratio = handle_->devicePixelRatio();
    const QPointF local(pointer.event_x / ratio, pointer.event_y / ratio);
    const QPointF global(pointer.root_x / ratio, pointer.root_y / ratio);
    QMouseEvent mouse(type, local, local, global, button, buttons, ModifiersOf(pointer.state),
                      QPointingDevice::primaryPointingDevice());
    mouse.setTimestamp(pointer.time);
    QCoreApplication::sendEvent(handle_, &mouse);
}

// The release of the last button ends the drag. So does a hide while a
// button is held (a release of another button recaptures the desktop, which
// hides the window): the X server lets go of a hold on a window that is not
// shown, and the toolkit, deaf to the pointer meanwhile, would stay so.
bool PointerDrag::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != handle_)
        return false;
    const bool released = event->type() == QEvent::MouseButtonRelease
                          && static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton;
    if (released || event->type() == QEvent::Hide)
        End();
    return false;
}
