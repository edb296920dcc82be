#pragma once

// The tests' own client of the X server named by DISPLAY, another process's
// view of it: makes foreign windows, destroys them, moves the input focus,
// sets root properties, sends messages and reads the screen. Each request is
// finished by the server before the call returns, so that another client
// asking right after sees the result.
#include "platform/WinTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <xcb/xcb.h>

struct ForeignGeometry {
    xcb_window_t Parent = XCB_WINDOW_NONE;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

class TestDesk {
public:
    TestDesk() = default;
    TestDesk(const TestDesk &) = delete;
    TestDesk &operator=(const TestDesk &) = delete;
    ~TestDesk();

    // Fails the test (fatally) when the display cannot be reached.
    void Connect();
    xcb_window_t Root() const { return FRoot; }

    // A mapped window inside parent; a top-level window when parent is the root.
    xcb_window_t CreateWindow(xcb_window_t parent, std::int16_t x = 0, std::int16_t y = 0,
                              std::uint16_t width = 100, std::uint16_t height = 100,
                              std::uint16_t border = 0);
    void Destroy(xcb_window_t window);
    // Gives the input focus to window, which may also be XCB_NONE or
    // XCB_INPUT_FOCUS_POINTER_ROOT.
    void Focus(xcb_window_t window);
    // Sets the root's _NET_ACTIVE_WINDOW, as a window manager does, with
    // the given property type.
    void PublishActiveWindow(xcb_window_t window, xcb_atom_t type = XCB_ATOM_WINDOW);
    // The window's parent and place in it; nothing when it does not exist.
    std::optional<ForeignGeometry> Geometry(xcb_window_t window);
    // A _TUMBLEWICK_MESSAGE client message to window.
    void SendMessage(xcb_window_t window, std::uint32_t message, std::uint32_t wParam,
                     std::int32_t lParam);
    // The window manager's close request (WM_DELETE_WINDOW) to window.
    void RequestClose(xcb_window_t window);
    // The root window's pixel at (x, y), 0x00RRGGBB.
    std::uint32_t RootPixel(std::int16_t x, std::int16_t y);

private:
    xcb_atom_t Atom(const char *name);
    void SendClientMessage(xcb_window_t window, xcb_atom_t type, const std::uint32_t (&data)[3]);
    void Check(xcb_void_cookie_t cookie, const std::string &what);

    xcb_connection_t *FConnection = nullptr;
    xcb_window_t FRoot = XCB_WINDOW_NONE;
};
