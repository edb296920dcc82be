// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/session/StandInSaver.h"

#include "platform/x11/XcbReply.h"

#include <cstring>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Plays a lock screen's window over an X connection of its own. Construction connects, creates the
// window unmapped and announces the first state; TakeInput grabs keyboard and pointer on the root,
// maps the window and announces the second. Requests without a reply are only queued by xcb, so
// Say, CloseWindow and a failed grab attempt end in a round trip through Finish. Crash clears
// FConnection, and the methods that send requests need it live.
constexpr auto RetryPause = std::chrono::milliseconds(20);
constexpr std::uint8_t Format = 32;

// The 0 asks the server to create the name if it does not exist yet; XCB_ATOM_NONE comes back only
// when there is no reply.
xcb_atom_t Atom(xcb_connection_t *connection, const char *name) {
    const Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr));
    return atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The server handles one connection's requests in order, so the answer to this harmless query
// shows that all earlier ones were processed.
void Finish(xcb_connection_t *connection) {
    Reply<xcb_get_input_focus_reply_t>(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

} // namespace

StandInSaver::StandInSaver(std::uint32_t process) {
    int screenNumber = 0;
    FConnection = xcb_connect(nullptr, &screenNumber);
    EXPECT_EQ(xcb_connection_has_error(FConnection), 0) << "no X display";
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(FConnection));
    // xcb_connect reports the display's default screen: ":0.1" gives 1, so the iterator moves one
    // step.
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_screen_t &screen = *screens.data;
    const auto root = WindowGeometry(FConnection, screen.root);
    FWindow = xcb_generate_id(FConnection);
    FRoot = screen.root;
    // Values must follow the order of the mask's bits: the background pixel first, then
    // override-redirect.
    const std::uint32_t values[] = {StandInColour, 1};
    xcb_create_window(FConnection, XCB_COPY_FROM_PARENT, FWindow, screen.root, 0, 0,
                      root ? root->width : screen.width_in_pixels,
                      root ? root->height : screen.height_in_pixels, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, FWindow,
                        Atom(FConnection, "_NET_WM_PID"), XCB_ATOM_CARDINAL, Format, 1, &process);
    FInput = Atom(FConnection, "_TUMBLEWICK_INPUT");
    // Needs FWindow and FInput set; its round trip also completes the creation above.
    Say(1);
}

StandInSaver::~StandInSaver() {
    Crash();
}

bool StandInSaver::TakeInput(std::chrono::milliseconds limit) {
    // The deadline is checked only after a failed attempt, so a limit of zero still gets one try.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // On the root, since a window that is not mapped yet cannot be grabbed.
    for (;;) {
        const Reply<xcb_grab_keyboard_reply_t> keyboard(
            xcb_grab_keyboard_reply(FConnection,
                                    xcb_grab_keyboard(FConnection, 0, FRoot, XCB_CURRENT_TIME,
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                    nullptr));
        const Reply<xcb_grab_pointer_reply_t> pointer(xcb_grab_pointer_reply(
            FConnection,
            xcb_grab_pointer(FConnection, 0, FRoot, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                             XCB_WINDOW_NONE, XCB_NONE, XCB_CURRENT_TIME),
            nullptr));
        if (keyboard && keyboard->status == XCB_GRAB_STATUS_SUCCESS && pointer &&
            pointer->status == XCB_GRAB_STATUS_SUCCESS)
            break;
        // One grab may have succeeded alone. Both are released, and the server has seen it, before
        // the pause, so a half-held input never blocks other clients meanwhile.
        xcb_ungrab_keyboard(FConnection, XCB_CURRENT_TIME);
        xcb_ungrab_pointer(FConnection, XCB_CURRENT_TIME);
        Finish(FConnection);
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(RetryPause);
    }
    // Mapping comes first because X refuses the focus to a window that is not viewable.
    xcb_map_window(FConnection, FWindow);
    // The focus falls back to the window under the pointer when the window
    // goes, the way that lets keys through when nothing covers the desktop.
    xcb_set_input_focus(FConnection, XCB_INPUT_FOCUS_POINTER_ROOT, FWindow, XCB_CURRENT_TIME);
    // Sent last, so whoever reads 2 finds the window already mapped.
    Say(2);
    return true;
}

void StandInSaver::Say(std::optional<std::uint32_t> input) {
    if (input)
        xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, FWindow, FInput, XCB_ATOM_CARDINAL,
                            Format, 1, &*input);
    else
        xcb_delete_property(FConnection, FWindow, FInput);
    Finish(FConnection);
}

void StandInSaver::CloseWindow() {
    // FWindow keeps the destroyed window's id, and the connection stays open.
    xcb_destroy_window(FConnection, FWindow);
    xcb_ungrab_keyboard(FConnection, XCB_CURRENT_TIME);
    xcb_ungrab_pointer(FConnection, XCB_CURRENT_TIME);
    Finish(FConnection);
}

void StandInSaver::Crash() {
    if (FConnection)
        xcb_disconnect(FConnection);
    // Makes a second call, such as the destructor's after an explicit Crash, do nothing.
    FConnection = nullptr;
}
