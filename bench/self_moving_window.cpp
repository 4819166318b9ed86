// The floor of a drag that a program makes itself: a plain xcb program,
// single-threaded, whose undecorated window follows a drag with the left
// button by one ConfigureWindow a motion, and hears nothing else. With
// --window-manager-moves it asks the window manager to move it instead
// (_NET_WM_MOVERESIZE), and hears nothing of the moves at all.
//
//   self_moving_window X Y [--window-manager-moves]

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr uint16_t Width = 160;
constexpr uint16_t Height = 24;

template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> Owned(Reply* reply)
{
    return {reply, &std::free};
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const auto reply = Owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The window manager is asked to move the window from the press on, with
// the pointer the press holds, which it takes over.
void AskWindowManagerToMove(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window,
                            const xcb_button_press_event_t& press)
{
    constexpr uint32_t Move = 8;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom(connection, "_NET_WM_MOVERESIZE");
    message.data.data32[0] = static_cast<uint32_t>(press.root_x);
    message.data.data32[1] = static_cast<uint32_t>(press.root_y);
    message.data.data32[2] = Move;
    message.data.data32[3] = press.detail;
    message.data.data32[4] = 1; // a normal application
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3)
        return 2;
    const bool windowManagerMoves = argc > 3 && std::string(argv[3]) == "--window-manager-moves";
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 1;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    const xcb_window_t window = xcb_generate_id(connection);
    const std::array<uint32_t, 2> values{screen->white_pixel, XCB_EVENT_MASK_BUTTON_PRESS
                                                                  | XCB_EVENT_MASK_BUTTON_RELEASE
                                                                  | XCB_EVENT_MASK_BUTTON_MOTION};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, static_cast<int16_t>(x),
                      static_cast<int16_t>(y), Width, Height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values.data());
    // Undecorated, like the clock, at the place asked.
    const xcb_atom_t motif = Atom(connection, "_MOTIF_WM_HINTS");
    const std::array<uint32_t, 5> noDecorations{2, 0, 0, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, motif, motif, 32, noDecorations.size(),
                        noDecorations.data());
    std::array<uint32_t, 18> hints{};
    hints[0] = 1 | 4; // USPosition | PPosition
    hints[1] = static_cast<uint32_t>(x);
    hints[2] = static_cast<uint32_t>(y);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, hints.size(), hints.data());
    xcb_map_window(connection, window);
    xcb_flush(connection);

    int16_t grabX = 0;
    int16_t grabY = 0;
    while (auto event = Owned(xcb_wait_for_event(connection))) {
        switch (event->response_type & 0x7F) {
        case XCB_BUTTON_PRESS: {
            const auto& press = *reinterpret_cast<const xcb_button_press_event_t*>(event.get());
            grabX = press.event_x;
            grabY = press.event_y;
            if (windowManagerMoves)
                AskWindowManagerToMove(connection, screen->root, window, press);
            break;
        }
        case XCB_MOTION_NOTIFY: {
            const auto& motion = *reinterpret_cast<const xcb_motion_notify_event_t*>(event.get());
            const std::array<uint32_t, 2> corner{static_cast<uint32_t>(motion.root_x - grabX),
                                                 static_cast<uint32_t>(motion.root_y - grabY)};
            xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, corner.data());
            xcb_flush(connection);
            break;
        }
        default:
            break;
        }
    }
    return 0;
}
