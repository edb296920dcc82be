// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/x11/Server.h"

#include <cstring>
#include <memory>

namespace {

// Hands callers an X connection with its root window and wraps the common requests made on it.
// WithConnection prefers the application's connection and otherwise opens one that lasts for a
// single call. The other functions work on whatever connection they are given, and all but the
// flush at the end of ChangeEvents wait for a server reply.
struct ConnectionCloser {
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

} // namespace

bool WithConnection(const std::function<void(xcb_connection_t *, xcb_window_t root)> &use) {
    if (xcb_connection_t *own = ApplicationConnection()) {
        // The application connected to the display that DISPLAY names.
        use(own, DisplayRoot(own));
        return true;
    }
    int screenNumber = 0;
    // Held by Connection before the error check, because xcb_connect returns an object to be
    // disconnected even when it fails.
    const Connection connection(xcb_connect(nullptr, &screenNumber));
    if (xcb_connection_has_error(connection.get()))
        return false;
    const xcb_window_t root = ScreenRoot(connection.get(), screenNumber);
    if (root == XCB_WINDOW_NONE)
        return false;
    // The connection closes right after use returns, so use must not keep it, and must flush or
    // Sync what the server still has to receive.
    use(connection.get(), root);
    return true;
}

xcb_atom_t InternAtom(xcb_connection_t *connection, const char *name, bool onlyIfExists) {
    const Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, onlyIfExists ? 1 : 0, std::strlen(name), name),
        nullptr));
    if (!atom)
        return XCB_ATOM_NONE;
    return atom->atom;
}

void Sync(xcb_connection_t *connection) {
    // The focus itself is of no interest. The server answers requests in order, so this reply
    // proves that the earlier ones were handled.
    Reply<xcb_get_input_focus_reply_t>(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

namespace {

void ChangeEvents(xcb_connection_t *connection, xcb_window_t window, std::uint32_t mask, bool add) {
    const Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    if (!attributes)
        return;
    // The server replaces the whole mask, hence the merge with this client's own one: 0b101 plus
    // 0b010 gives 0b111, and 0b101 without 0b001 gives 0b100.
    const std::uint32_t selected =
        add ? attributes->your_event_mask | mask : attributes->your_event_mask & ~mask;
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &selected);
    // No reply is awaited here, so without the flush the request could stay in the output buffer.
    xcb_flush(connection);
}

} // namespace

void SelectEvents(xcb_connection_t *connection, xcb_window_t window, std::uint32_t mask) {
    ChangeEvents(connection, window, mask, true);
}

void DeselectEvents(xcb_connection_t *connection, xcb_window_t window, std::uint32_t mask) {
    ChangeEvents(connection, window, mask, false);
}
