// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The keyboard and the pointer held for a window that takes all input, and
// what other programs read of it: the CARDINAL property _TUMBLEWICK_INPUT on
// the window, 1 while the window wants the input (whoever holds it for the
// window may let go), 2 once it holds both grabs and shows its first frame.
//
// Both grabs are on the root window, with owner_events, so that they can be
// taken before the window is mapped, and so that our own windows (a dialog
// in front) get their input as usual while everything else comes to us.
// While the window is shown the pointer is kept inside it.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <xcb/xcb.h>

inline constexpr char InputPropertyName[] = "_TUMBLEWICK_INPUT";
inline constexpr std::uint32_t InputWanted = 1;
inline constexpr std::uint32_t InputHeld = 2;

class InputHold final : public QObject {
public:
    // onHeld runs each time both grabs are taken after they were not held.
    InputHold(xcb_window_t window, std::function<void()> onHeld);
    InputHold(const InputHold &) = delete;
    InputHold &operator=(const InputHold &) = delete;
    ~InputHold() override;

    // Publishes that the window wants the input, and takes the grabs, now
    // or by retrying until another client lets go.
    void Take();
    // Takes both grabs again, when something may have ended them (a dialog
    // of ours closed, the server reported an ungrab, the window was
    // unmapped).
    void Check();
    // The window is mapped and shows its first frame (or no longer does).
    void SetShown(bool shown);
    // Lets the grabs go and removes the property.
    void Release();

    bool Held() const { return FKeyboard && FPointer; }
    bool Shown() const { return FShown; }

private:
    // Asks the server for both grabs; false unless both are held.
    bool Grab();
    void Publish();
    void ReportIfLong();

    xcb_window_t FWindow;
    xcb_window_t FRoot = XCB_WINDOW_NONE;
    std::function<void()> FOnHeld;
    QTimer FRetry;
    // Since when the grabs have been wanted and not both held.
    QElapsedTimer FWanting;
    bool FTaking = false;
    bool FKeyboard = false;
    bool FPointer = false;
    bool FShown = false;
    bool FReported = false;
    // What the property says; 0 once it is removed.
    std::uint32_t FPublished = InputWanted;
};
