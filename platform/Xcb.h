#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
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

// The first `most` 32-bit values (atoms, cardinals, windows) of a window's
// property of `type`; empty where it has none of that type.
std::vector<uint32_t> PropertyValues(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                     xcb_atom_t type, uint32_t most);

// _NET_WM_DESKTOP of a window on every workspace.
constexpr uint32_t AllWorkspaces = 0xFFFFFFFF;
