// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The full-screen saver started as the display settings start it (/s), and
// what a user does to it: keys, buttons and mouse moves timed against its
// refills of the mouse allowance.
#include "tests/shell/ShellFixture.h"

#include <chrono>

inline constexpr char SaverCaption[] = "Full Screen - Screen Saver Window ";
// What the saver's window says of its input: wanted, or held with the
// window on the screen.
inline constexpr char InputProperty[] = "_TUMBLEWICK_INPUT";
inline constexpr std::uint32_t InputWanted = 1;
inline constexpr std::uint32_t InputHeld = 2;
inline constexpr char PromptTitle[] = "Screen Saver";

// The desktops the saver is tried on: a bare X server, and one that a
// stacking window manager manages.
enum class Desktop { Bare, Managed };
void PrintTo(Desktop desktop, std::ostream *stream);
std::string DesktopName(const ::testing::TestParamInfo<Desktop> &info);

// The helpers are public, so that tables of what a user does can call them.
class SaverTest : public ShellTest {
public:
    using Clock = std::chrono::steady_clock;

    // Starts the saver and waits until its window exists (FSaver), noting
    // when it was first seen (FCreated).
    void StartSaver();
    // Waits until the saver's window is viewable, the topmost window on
    // the screen, holds the input focus and says that it holds the input.
    void WaitUntilSaverTakesInput();
    // Starts the saver and waits until it takes input.
    void StartSaverForInput();

    // Moves the pointer count times, each to a place it has not been, all
    // within one refill period of the mouse allowance: the next period
    // whose middle part is still ahead, or one periodsSkipped after it.
    void MoveMouseWithinOnePeriod(int count, int periodsSkipped = 0);
    // Moves the pointer seven times within one period, which ends the run.
    // The saver's ticks cannot be seen from outside, nor whether it saw
    // each move apart: seven moves that leave it running are moved again
    // two periods on, with the allowance refilled in between, a few times.
    void EndWithSevenMovesInOnePeriod();
    void PressButton(std::uint8_t button);
    // Presses key, with modifier held when one is given.
    void PressKey(std::uint32_t key, std::uint32_t modifier = 0);

    // Starts the window manager of a managed desktop; nothing for a bare one.
    void SetUpDesktop(Desktop desktop);
    // Waits until the dialog with that title is viewable, in front of every
    // other window, holds the input focus and shows on the screen: most of
    // its rectangle is one colour, and not black nor any of hidden (the
    // colours of what it should cover). The dialog's window, or
    // XCB_WINDOW_NONE (and a failure).
    xcb_window_t WaitForDialogInFront(const char *title, const std::vector<std::uint32_t> &hidden);

    // Has the desktop settings require password, stored as the system's
    // password library stores it.
    void RequirePassword(const char *password);
    // A key on the saver opens the prompt, in front of the saver, on the
    // screen and with the input focus; the prompt's window, or
    // XCB_WINDOW_NONE (and a failure). hidden as for WaitForDialogInFront.
    xcb_window_t OpenPrompt(const std::vector<std::uint32_t> &hidden);
    // Types text and Return.
    void TypeLine(const std::string &text);
    // The screen with the prompt's rectangle blanked, so that its blinking
    // caret does not count as motion.
    ScreenPixels ScreenBeside(xcb_window_t prompt);
    // The screen beside the prompt changes, as a moving picture changes it.
    bool PictureMovesBeside(xcb_window_t prompt);

    // A message from another program, or the window manager's close request.
    void SendToSaver(std::uint32_t message, std::uint32_t wParam);
    void RequestSaverClose();
    // What another program may do to the saver's window.
    void DestroySaverWindow();
    void UnmapSaverWindow();

    // Ended with exit code 0, telling the system that no saver runs.
    void ExpectEndedCleanly();

protected:
    xcb_window_t FSaver = XCB_WINDOW_NONE;
    Clock::time_point FCreated;

private:
    int FMoves = 0;
};
