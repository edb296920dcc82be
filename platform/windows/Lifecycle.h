// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The end of our windows, whoever ends them.
#include "platform/WinTypes.h"

class PlatformWindow;

// Sends WM_DESTROY (once) to window and then to its children, and destroys them.
void EndWindow(PlatformWindow &window);

// The X window with that id has been destroyed: if it is ours, or the
// foreign parent of one of ours, those windows end.
void WindowGone(HWND id);
