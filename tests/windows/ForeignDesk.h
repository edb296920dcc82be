#pragma once

// Another process's view of the X server: the tests' own connection, which
// makes foreign windows, destroys windows, sends messages and reads the
// screen. Each request is finished by the server before the call returns.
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

class ForeignDesk {
public:
    ForeignDesk() = default;
    ForeignDesk(const ForeignDesk &) = delete;
    ForeignDesk &operator=(const ForeignDesk &) = delete;
    ~ForeignDesk();

    // Fails the test (fatally) when the display cannot be reached.
    void Connect();
    xcb_window_t Root() const { return FRoot; }

    // A mapped window inside parent.
    xcb_window_t CreateWindow(xcb_window_t parent, std::int16_t x, std::int16_t y,
                              std::uint16_t width, std::uint16_t height, std::uint16_t border);
    void Destroy(xcb_window_t window);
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
