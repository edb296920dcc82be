// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A small X client of the tests' own that plays a screen lock's window as
// the launcher's cover expects it: a white override-redirect window over
// the whole screen that names its process (_NET_WM_PID) and says whether it
// wants the keyboard and the pointer (_TUMBLEWICK_INPUT 1) or holds both,
// mapped and drawn (2). It grabs (on the root) before it maps. Each request is finished
// by the server before the call returns.
#include <chrono>
#include <cstdint>
#include <optional>
#include <xcb/xcb.h>

inline constexpr std::uint32_t StandInColour = 0xFFFFFF;

class StandInSaver {
public:
    // Connects and makes the window, unmapped, saying 1.
    explicit StandInSaver(std::uint32_t process);
    StandInSaver(const StandInSaver &) = delete;
    StandInSaver &operator=(const StandInSaver &) = delete;
    ~StandInSaver();

    xcb_window_t Window() const { return FWindow; }
    // Tries both grabs every 20 ms until it holds both or limit has
    // passed; holding them, it takes the focus, maps, and says 2. False
    // when it did not get both in time (it then holds neither).
    bool TakeInput(std::chrono::milliseconds limit);
    // Sets the input property, or removes it.
    void Say(std::optional<std::uint32_t> input);
    // Destroys the window and lets go of the grabs, as a lock that ends.
    void CloseWindow();
    // Ends the connection as the server sees a killed process's end: the
    // window goes and the grabs with it.
    void Crash();

private:
    xcb_connection_t *FConnection = nullptr;
    xcb_window_t FRoot = XCB_WINDOW_NONE;
    xcb_window_t FWindow = XCB_WINDOW_NONE;
    xcb_atom_t FInput = XCB_ATOM_NONE;
};
