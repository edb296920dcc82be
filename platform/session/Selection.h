// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Names that one window of a display holds at a time (X selections), so
// that a program can run once per display and others can find it.
#include "platform/WinTypes.h"

// Gives the selection name to window unless another window holds it, in one
// step that no other client can come between. Answers the holder afterwards:
// window when the claim succeeded, 0 without a display.
HWND ClaimSelection(const char *name, HWND window);

// The window that holds the selection; 0 when none does.
HWND SelectionOwner(const char *name);
