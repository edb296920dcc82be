// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Another program on the display that DISPLAY names, on a connection of its
// own: a window that records the input it receives, the maps of top-level
// windows it sees, and grabs of the keyboard and the pointer it may hold, as
// a program that would take input away from a lock does.
#include <cstdint>
#include <vector>
#include <xcb/xcb.h>

// What the client received, in the server's order.
struct RecordedEvent {
    // The event's type, without the sent-event bit.
    std::uint8_t Type = 0;
    // The window the event is about: the mapped one for a map.
    xcb_window_t Window = XCB_WINDOW_NONE;
};

class RecordingClient {
public:
    RecordingClient() = default;
    RecordingClient(const RecordingClient &) = delete;
    RecordingClient &operator=(const RecordingClient &) = delete;
    ~RecordingClient();

    // Fails the test (fatally) when the display cannot be reached.
    void Connect();
    // Maps a top-level window that records keys, buttons and the pointer's
    // entries and moves, filled with colour (0x00RRGGBB), and gives it the
    // input focus. The client also records every top-level map from now on.
    xcb_window_t CreateWindow(std::int16_t x, std::int16_t y, std::uint16_t width,
                              std::uint16_t height, std::uint32_t colour);

    // Asks for an active grab of the keyboard or the pointer on the root,
    // as a menu or a drag does; the server's answer (XCB_GRAB_STATUS_…).
    std::uint8_t GrabKeyboard();
    std::uint8_t GrabPointer();
    void Ungrab();

    // Everything received since the last call, once the server has sent all
    // it had for this client.
    std::vector<RecordedEvent> Take();

private:
    xcb_connection_t *FConnection = nullptr;
    xcb_window_t FRoot = XCB_WINDOW_NONE;
    xcb_window_t FWindow = XCB_WINDOW_NONE;
};

// How many of events are of type and about window.
int CountOf(const std::vector<RecordedEvent> &events, std::uint8_t type, xcb_window_t window);
