#include "platform/windows/User.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace {

struct ConnectionCloser {
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

// xcb replies are malloc'd and released with free.
struct ReplyFreer {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, ReplyFreer>;

constexpr char ActiveWindowAtomName[] = "_NET_ACTIVE_WINDOW";

// The root's _NET_ACTIVE_WINDOW, or nothing when no window manager publishes it.
std::optional<xcb_window_t> PublishedActiveWindow(xcb_connection_t *connection, xcb_window_t root) {
    // only_if_exists: an atom nobody has interned cannot be set on the root.
    const Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 1, std::strlen(ActiveWindowAtomName), ActiveWindowAtomName),
        nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return std::nullopt;
    const Reply<xcb_get_property_reply_t> property(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    if (!property || property->type != XCB_ATOM_WINDOW || property->format != 32 ||
        xcb_get_property_value_length(property.get()) < static_cast<int>(sizeof(xcb_window_t)))
        return std::nullopt;
    xcb_window_t window = XCB_WINDOW_NONE;
    std::memcpy(&window, xcb_get_property_value(property.get()), sizeof window);
    return window;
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

} // namespace

HWND GetForegroundWindow() {
    int screenNumber = 0;
    const Connection connection(xcb_connect(nullptr, &screenNumber));
    if (xcb_connection_has_error(connection.get()))
        return 0;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return 0;
    if (const auto active = PublishedActiveWindow(connection.get(), screens.data->root))
        return *active;
    return FocusTopLevel(connection.get());
}
