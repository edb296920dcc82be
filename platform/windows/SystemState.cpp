#include "platform/windows/Display.h"
#include "platform/windows/PlatformWindow.h"
#include "platform/windows/Properties.h"
#include "platform/windows/User.h"

namespace {

constexpr char DisabledProperty[] = "_TUMBLEWICK_DISABLED";
constexpr char SaverRunningProperty[] = "_TUMBLEWICK_SCREENSAVER_RUNNING";
constexpr char ActiveWindowAtomName[] = "_NET_ACTIVE_WINDOW";
constexpr std::uint32_t SourceApplication = 1;

// True when a window manager publishes the active window on the root.
bool WindowManagerActivates(xcb_connection_t *connection, xcb_window_t root) {
    const xcb_atom_t atom = InternAtom(connection, ActiveWindowAtomName, true);
    if (atom == XCB_ATOM_NONE)
        return false;
    const Reply<xcb_get_property_reply_t> property(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, atom, XCB_ATOM_WINDOW, 0, 1), nullptr));
    return property && property->type == XCB_ATOM_WINDOW;
}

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

BOOL SetForegroundWindow(HWND window) {
    BOOL done = FALSE;
    WithConnection([&](xcb_connection_t *connection, xcb_window_t root) {
        if (window == 0 || !WindowGeometry(connection, window))
            return;
        if (WindowManagerActivates(connection, root)) {
            RequestActivation(connection, root, window);
        } else {
            const std::uint32_t above = XCB_STACK_MODE_ABOVE;
            xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
            xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
        }
        // Done before the call returns, even when the process ends right after.
        Reply<xcb_get_input_focus_reply_t>(
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        done = TRUE;
    });
    return done;
}

BOOL EnableWindow(HWND window, BOOL enable) {
    BOOL wasDisabled = FALSE;
    WithConnection([&](xcb_connection_t *connection, xcb_window_t) {
        if (window == 0 || !WindowGeometry(connection, window))
            return;
        wasDisabled = ReadCardinal(connection, window, DisabledProperty).value_or(0) != 0;
        WriteCardinal(connection, window, DisabledProperty,
                      enable ? std::nullopt : std::optional<std::uint32_t>(1));
    });
    if (PlatformWindow *ours = FindPlatformWindow(window)) {
        wasDisabled = ours->Disabled() ? TRUE : FALSE;
        ours->SetDisabled(!enable);
    }
    return wasDisabled;
}

BOOL SystemParametersInfoA(UINT action, UINT param, void *pvParam, UINT) {
    if (action != SPI_SETSCREENSAVERRUNNING)
        return FALSE;
    return WithConnection([&](xcb_connection_t *connection, xcb_window_t root) {
        const auto previous = ReadCardinal(connection, root, SaverRunningProperty);
        if (pvParam)
            *static_cast<BOOL *>(pvParam) = previous.value_or(0) != 0 ? TRUE : FALSE;
        WriteCardinal(connection, root, SaverRunningProperty, param);
    })
               ? TRUE
               : FALSE;
}
