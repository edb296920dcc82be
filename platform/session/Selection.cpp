// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/session/Selection.h"

#include "platform/x11/Server.h"

namespace {

// Claims a named X selection for a window or looks up who holds it. Both calls start from 0 and
// overwrite it only with an owner the server reports; a query without a reply counts as no owner.
xcb_window_t Owner(xcb_connection_t *connection, xcb_atom_t selection) {
    const Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr));
    return owner ? owner->owner : xcb_window_t{XCB_WINDOW_NONE};
}

} // namespace

HWND ClaimSelection(const char *name, HWND window) {
    HWND holder = 0;
    WithConnection([&](xcb_connection_t *connection, xcb_window_t) {
        const xcb_atom_t selection = InternAtom(connection, name, false);
        // With the server grabbed, nobody claims between the look and the claim.
        xcb_grab_server(connection);
        holder = Owner(connection, selection);
        if (holder == XCB_WINDOW_NONE) {
            xcb_set_selection_owner(connection, window, selection, XCB_CURRENT_TIME);
            // Asked again instead of assumed: if the server rejects the claim, for instance
            // because the window no longer exists, the answer is none and not the window passed
            // in.
            holder = Owner(connection, selection);
        }
        xcb_ungrab_server(connection);
        Sync(connection);
    });
    return holder;
}

HWND SelectionOwner(const char *name) {
    HWND holder = 0;
    WithConnection([&](xcb_connection_t *connection, xcb_window_t) {
        // A name that was never interned has no atom, so nobody can hold it and the answer stays
        // 0.
        const xcb_atom_t selection = InternAtom(connection, name, true);
        if (selection != XCB_ATOM_NONE)
            holder = Owner(connection, selection);
    });
    return holder;
}
