// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/Window.h"
#include "platform/x11/Server.h"

// Asks the X server for the window's size and border and for where its inside lies on the root
// window; FALSE, with rect untouched, when either reply is missing.
BOOL GetWindowRect(HWND window, RECT *rect) {
    if (!rect)
        return FALSE;
    BOOL found = FALSE;
    WithConnection([&](xcb_connection_t *connection, xcb_window_t) {
        const Reply<xcb_get_geometry_reply_t> geometry = WindowGeometry(connection, window);
        if (!geometry)
            return;
        // The origin of the inside of the window, on the screen.
        const Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, window, geometry->root, 0, 0),
            nullptr));
        if (!origin)
            return;
        const LONG border = geometry->border_width;
        // The X width and height leave the border out: an inside at 100, 200 wide with border 2,
        // gives left 98 and right 302.
        rect->left = origin->dst_x - border;
        rect->top = origin->dst_y - border;
        rect->right = origin->dst_x + geometry->width + border;
        rect->bottom = origin->dst_y + geometry->height + border;
        found = TRUE;
    });
    return found;
}
