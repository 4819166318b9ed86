// Tells when a program's first window became visible, on the monotonic
// clock, in nanoseconds: the moment the X server told of its window (or the
// window manager's frame around it) being mapped on the root window. Unlike
// polling with xdotool, whose every search costs more the more windows there
// are, it costs each program it times the same.
//
//   first_window            prints "ready" once it watches, then reads the
//                           program from standard input: "pid N" (the
//                           window's _NET_WM_PID) or "name TEXT" (its
//                           title), and prints the time.
//
// Windows mapped after "ready" and before the line count, so that the line
// may be sent once the program runs.

#include <xcb/xcb.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Mapped {
    xcb_window_t window;
    long long at;
};

long long Now()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::string Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
{
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                               nullptr),
        &std::free);
    if (!reply)
        return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

// Whether `window` or a window within it, as deep as a frame holds its
// client, has `wanted` in one of `properties`.
bool Holds(xcb_connection_t* connection, xcb_window_t window, const std::vector<xcb_atom_t>& properties,
           const std::string& wanted, int depth = 0)
{
    for (const xcb_atom_t property : properties) {
        if (Property(connection, window, property) == wanted)
            return true;
    }
    if (depth == 3)
        return false;
    const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr), &std::free);
    if (!tree)
        return false;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        if (Holds(connection, children[i], properties, wanted, depth + 1))
            return true;
    }
    return false;
}

} // namespace

int main()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "first_window: no X server\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &events);
    std::vector<xcb_atom_t> properties;
    std::string wanted;
    const xcb_atom_t pidAtom = Atom(connection, "_NET_WM_PID");
    const xcb_atom_t nameAtom = Atom(connection, "_NET_WM_NAME");
    std::printf("ready\n");
    std::fflush(stdout);

    std::vector<Mapped> mapped;
    std::size_t checked = 0;
    pollfd watched[2] = {{xcb_get_file_descriptor(connection), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY)
                mapped.push_back({reinterpret_cast<xcb_map_notify_event_t*>(event)->window, Now()});
            std::free(event);
        }
        if (xcb_connection_has_error(connection))
            return 1;
        for (; !properties.empty() && checked < mapped.size(); ++checked) {
            if (Holds(connection, mapped[checked].window, properties, wanted)) {
                std::printf("%lld\n", mapped[checked].at);
                return 0;
            }
        }
        if (poll(watched, properties.empty() ? 2 : 1, -1) < 0)
            return 1;
        if (properties.empty() && (watched[1].revents & POLLIN)) {
            char line[256] = {};
            if (!std::fgets(line, sizeof line, stdin))
                return 1;
            line[std::strcspn(line, "\n")] = '\0';
            if (std::strncmp(line, "pid ", 4) == 0) {
                // The property holds the number as a 32-bit cardinal.
                const auto pid = static_cast<uint32_t>(std::strtoul(line + 4, nullptr, 10));
                wanted.assign(reinterpret_cast<const char*>(&pid), sizeof pid);
                properties = {pidAtom};
            } else if (std::strncmp(line, "name ", 5) == 0) {
                wanted = line + 5;
                properties = {XCB_ATOM_WM_NAME, nameAtom};
            }
        }
    }
}
