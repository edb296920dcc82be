// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/Properties.h"

#include "platform/x11/Server.h"

#include <cstring>

std::optional<std::uint32_t> ReadWord(xcb_connection_t *connection, xcb_window_t window,
                                      const char *name, xcb_atom_t type) {
    // An atom nobody has interned names no property.
    const xcb_atom_t atom = InternAtom(connection, name, true);
    if (atom == XCB_ATOM_NONE)
        return std::nullopt;
    // The length of 1 counts 32-bit units, so at most four bytes come back; of a property holding
    // several values, only the first is read.
    const Reply<xcb_get_property_reply_t> property(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, atom, type, 0, 1), nullptr));
    // For a property of another type the server answers with its actual type and no value, and for
    // a missing one with type None and format 0. An empty property can still match in type and
    // format, so the length check keeps the copy below from reading past the reply.
    if (!property || property->type != type || property->format != 32 ||
        xcb_get_property_value_length(property.get()) < static_cast<int>(sizeof(std::uint32_t)))
        return std::nullopt;
    std::uint32_t value = 0;
    std::memcpy(&value, xcb_get_property_value(property.get()), sizeof value);
    return value;
}

std::string ReadText(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
                     xcb_atom_t type) {
    // Long enough for any text we set.
    constexpr std::uint32_t TextWords = 4096;
    // The length is in 4-byte units: 4096 of them make 16384 bytes, and a longer text is cut
    // there.
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, TextWords),
        nullptr));
    if (!reply || reply->type != type || reply->format != 8)
        return {};
    // The value carries no terminating null, so its length comes from the reply.
    return std::string(static_cast<const char *>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

std::optional<std::uint32_t> ReadCardinal(xcb_connection_t *connection, xcb_window_t window,
                                          const char *name) {
    return ReadWord(connection, window, name, XCB_ATOM_CARDINAL);
}

void WriteCardinal(xcb_connection_t *connection, xcb_window_t window, const char *name,
                   std::optional<std::uint32_t> value) {
    // Unlike the read, this creates the atom when nobody has interned it yet, since a property
    // needs its name to exist before it is set.
    const xcb_atom_t atom = InternAtom(connection, name, false);
    if (value) {
        constexpr std::uint8_t Format = 32;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom, XCB_ATOM_CARDINAL,
                            Format, 1, &*value);
    } else {
        // Deleting a property that the window lacks is no error in X, so clearing twice does no
        // harm.
        xcb_delete_property(connection, window, atom);
    }
    // Made before anyone asks.
    Sync(connection);
}
