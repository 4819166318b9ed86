#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// The X server connection that Qt's windows use, and what every request to
// it needs. Off X11 there is no connection and callers fall back to what Qt
// knows.

// A reply of the X server, freed with free() as xcb asks.
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> Owned(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

// The connection of the program's windows; null off X11.
xcb_connection_t* X11Connection();

// The atom of `name`, interned; XCB_ATOM_NONE when the server does not answer.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name);

// The atoms of `names`, as Atom gives them, in one round trip to the server:
// each is asked for before the first answer is waited for.
template <std::size_t Count>
std::array<xcb_atom_t, Count> Atoms(xcb_connection_t* connection, const std::array<const char*, Count>& names)
{
    std::array<xcb_intern_atom_cookie_t, Count> asked{};
    for (std::size_t i = 0; i < Count; ++i)
        asked[i] = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
    std::array<xcb_atom_t, Count> atoms{};
    for (std::size_t i = 0; i < Count; ++i) {
        const auto reply = Owned(xcb_intern_atom_reply(connection, asked[i], nullptr));
        atoms[i] = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }
    return atoms;
}

// The first `most` 32-bit values (atoms, cardinals, windows) of a window's
// property of `type`; empty where it has none of that type.
std::vector<uint32_t> PropertyValues(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                     xcb_atom_t type, uint32_t most);

// The 32-bit values of a property asked for earlier, so that other requests
// can go out before its answer is waited for.
std::vector<uint32_t> PropertyValues(xcb_connection_t* connection, xcb_get_property_cookie_t asked);

// _NET_WM_DESKTOP of a window on every workspace.
constexpr uint32_t AllWorkspaces = 0xFFFFFFFF;
