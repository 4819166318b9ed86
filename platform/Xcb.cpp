/*
 * Uses the connection Qt holds for small blocking reads: Atom is Atoms for one name, and the
 * window form of PropertyValues hands its fresh cookie to the cookie form.
 */
#include "platform/Xcb.h"

#include <QGuiApplication>

xcb_connection_t* X11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    return Atoms(connection, std::array{name})[0];
}

std::vector<uint32_t> PropertyValues(xcb_connection_t* connection, xcb_get_property_cookie_t asked)
{
    const auto reply = Owned(xcb_get_property_reply(connection, asked, nullptr));
    // A property the window lacks is answered with format 0.
    if (!reply || reply->format != 32)
        return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 give 3 values.
    return {values, values + xcb_get_property_value_length(reply.get()) / sizeof(uint32_t)};
}

std::vector<uint32_t> PropertyValues(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                     xcb_atom_t type, uint32_t most)
{
    return PropertyValues(connection, xcb_get_property(connection, 0, window, property, type, 0, most));
}
