/*
 * Prepares windows, input focus and the active-window property on an X server through its own xcb
 * connection. Connect has to succeed first, because the other methods use the connection and the
 * root window it stores. Requests that change the server go through Check, which waits for the
 * outcome and reports an X error as a non-fatal test failure.
 */
#include "tests/mode/TestDesk.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace {

constexpr std::uint16_t WindowSize = 100;

} // namespace

TestDesk::~TestDesk() {
    if (FConnection)
        xcb_disconnect(FConnection);
}

void TestDesk::Connect() {
    int screenNumber = 0;
    FConnection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns an object even on failure, so the error state is tested, not the
    // pointer. The destructor disconnects it in either case.
    ASSERT_EQ(xcb_connection_has_error(FConnection), 0) << "no X display";
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(FConnection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    ASSERT_GT(screens.rem, 0);
    FRoot = screens.data->root;
}

void TestDesk::Check(xcb_void_cookie_t cookie, const std::string &what) {
    xcb_generic_error_t *error = xcb_request_check(FConnection, cookie);
    EXPECT_EQ(error, nullptr) << what << " failed with X error "
                              << (error ? static_cast<int>(error->error_code) : 0);
    std::free(error);
}

xcb_window_t TestDesk::CreateWindow(xcb_window_t parent) {
    const xcb_window_t window = xcb_generate_id(FConnection);
    Check(xcb_create_window_checked(FConnection, XCB_COPY_FROM_PARENT, window, parent, 0, 0,
                                    WindowSize, WindowSize, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                                    XCB_COPY_FROM_PARENT, 0, nullptr),
          "CreateWindow");
    // X refuses the focus to a window that is not viewable, so parents must be created, and
    // thereby mapped, before their children.
    Check(xcb_map_window_checked(FConnection, window), "MapWindow");
    return window;
}

void TestDesk::Focus(xcb_window_t window) {
    Check(
        xcb_set_input_focus_checked(FConnection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME),
        "SetInputFocus");
}

void TestDesk::PublishActiveWindow(xcb_window_t window, xcb_atom_t type) {
    constexpr char name[] = "_NET_ACTIVE_WINDOW";
    // The 0 asks the server to create the atom when no client has named it yet.
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        FConnection, xcb_intern_atom(FConnection, 0, std::strlen(name), name), nullptr);
    ASSERT_NE(atom, nullptr);
    Check(xcb_change_property_checked(FConnection, XCB_PROP_MODE_REPLACE, FRoot, atom->atom, type,
                                      32, 1, &window),
          "ChangeProperty");
    std::free(atom);
}
