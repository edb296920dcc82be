#pragma once

// The tests' own client of the X server named by DISPLAY: makes windows,
// moves the input focus and sets root properties, each request checked and
// finished by the server before the call returns, so that another client
// asking right after sees the result.
#include <string>
#include <xcb/xcb.h>

class TestDesk {
public:
    TestDesk() = default;
    TestDesk(const TestDesk &) = delete;
    TestDesk &operator=(const TestDesk &) = delete;
    ~TestDesk();

    // Fails the test (fatally) when the display cannot be reached.
    void Connect();
    xcb_window_t Root() const { return FRoot; }
    // A mapped 100 x 100 window inside parent; a top-level window when parent is the root.
    xcb_window_t CreateWindow(xcb_window_t parent);
    // Gives the input focus to window, which may also be XCB_NONE or
    // XCB_INPUT_FOCUS_POINTER_ROOT.
    void Focus(xcb_window_t window);
    // Sets the root's _NET_ACTIVE_WINDOW, as a window manager does, with
    // the given property type.
    void PublishActiveWindow(xcb_window_t window, xcb_atom_t type = XCB_ATOM_WINDOW);

private:
    void Check(xcb_void_cookie_t cookie, const std::string &what);

    xcb_connection_t *FConnection = nullptr;
    xcb_window_t FRoot = XCB_WINDOW_NONE;
};
