// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Small helpers for raw xcb requests, inside the platform only.
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

// xcb replies and errors are malloc'd and released with free.
struct ReplyFreer {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, ReplyFreer>;

// The window's geometry, or null when it does not exist. The error of a
// missing window is taken here, so that the toolkit does not report it.
inline Reply<xcb_get_geometry_reply_t> WindowGeometry(xcb_connection_t *connection,
                                                      xcb_window_t window) {
    xcb_generic_error_t *error = nullptr;
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), &error));
    std::free(error);
    return geometry;
}
