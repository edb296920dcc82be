// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The user32-like calls: windows and messages (Window.h), and the windows
// of the desktop, addressed by their handles (X11 window ids).
#include "platform/WinTypes.h"
#include "platform/windows/Window.h"

// The top-level window the user is working in, or 0 when there is none or
// no display can be reached. Where a window manager publishes the active
// window on the root, that answer is used; otherwise the window holding the
// input focus, taken up to its top-level window.
HWND GetForegroundWindow();

// Makes window the one the user works in: through the window manager where
// one publishes the active window, otherwise by raising it and giving it
// the input focus. FALSE when the window does not exist.
BOOL SetForegroundWindow(HWND window);

// Sets the title of a window of ours (UTF-8); FALSE for another window.
BOOL SetWindowTextA(HWND window, const char *text);

// Copies the title of any window into text, cut to size - 1 bytes and
// terminated, and answers its length; 0 when the window has none.
int GetWindowTextA(HWND window, char *text, int size);

// Disables or enables input to any window; a disabled window carries the
// CARDINAL property _TUMBLEWICK_DISABLED = 1, and one of ours takes no
// input. Answers TRUE when the window was disabled before.
BOOL EnableWindow(HWND window, BOOL enable);

// Raises (show) or lowers the cursor display counter and answers its new
// value. The pointer is hidden over our windows while the counter is
// below 0.
int ShowCursor(BOOL show);

// Action of SystemParametersInfoA: param tells whether a screen saver runs;
// the previous state is written to the BOOL at pvParam when that is given.
constexpr UINT SPI_SETSCREENSAVERRUNNING = 97;

// Sets system state; only SPI_SETSCREENSAVERRUNNING is known, which sets
// the CARDINAL property _TUMBLEWICK_SCREENSAVER_RUNNING on the root window
// to param. FALSE for other actions or without a display.
BOOL SystemParametersInfoA(UINT action, UINT param, void *pvParam, UINT winIni);

// The desktop window: the root window of the default screen; 0 when no
// display can be reached.
HWND GetDesktopWindow();
