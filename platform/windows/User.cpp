// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/User.h"

#include "platform/windows/Properties.h"
#include "platform/x11/Server.h"

#include <optional>

namespace {

constexpr char ActiveWindowAtomName[] = "_NET_ACTIVE_WINDOW";

// The root's _NET_ACTIVE_WINDOW, or nothing when no window manager publishes it.
std::optional<xcb_window_t> PublishedActiveWindow(xcb_connection_t *connection, xcb_window_t root) {
    return ReadWord(connection, root, ActiveWindowAtomName, XCB_ATOM_WINDOW);
}

// The focus window taken up to the child of the root that contains it; 0
// when the focus is on no window, follows the pointer, or is the root.
xcb_window_t FocusTopLevel(xcb_connection_t *connection) {
    const Reply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    if (!focus || focus->focus == XCB_INPUT_FOCUS_NONE ||
        focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT)
        return 0;
    xcb_window_t window = focus->focus;
    for (;;) {
        const Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
        // No reply: the window was destroyed while we walked.
        if (!tree || window == tree->root)
            return 0;
        if (tree->parent == tree->root)
            return window;
        window = tree->parent;
    }
}

constexpr std::uint32_t SourceApplication = 1;

// Asks the window manager to activate window, as a pager would.
void RequestActivation(xcb_connection_t *connection, xcb_window_t root, xcb_window_t window) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = InternAtom(connection, ActiveWindowAtomName, false);
    event.data.data32[0] = SourceApplication;
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&event));
}

} // namespace

HWND GetForegroundWindow() {
    HWND foreground = 0;
    WithConnection([&](xcb_connection_t *connection, xcb_window_t root) {
        if (root == XCB_WINDOW_NONE)
            return;
        const auto active = PublishedActiveWindow(connection, root);
        foreground = active ? *active : FocusTopLevel(connection);
    });
    return foreground;
}

BOOL SetForegroundWindow(HWND window) {
    BOOL done = FALSE;
    WithConnection([&](xcb_connection_t *connection, xcb_window_t root) {
        if (window == 0 || !WindowGeometry(connection, window))
            return;
        if (PublishedActiveWindow(connection, root)) {
            RequestActivation(connection, root, window);
        } else {
            const std::uint32_t above = XCB_STACK_MODE_ABOVE;
            xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
            xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
        }
        // Done before the call returns, even when the process ends right after.
        Sync(connection);
        done = TRUE;
    });
    return done;
}

HWND GetDesktopWindow() {
    HWND desktop = 0;
    WithConnection([&](xcb_connection_t *, xcb_window_t root) { desktop = root; });
    return desktop;
}
