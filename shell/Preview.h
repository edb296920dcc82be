// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The live miniature inside the preview box of the display settings: a
// child window over the box given on the command line, the animation on
// it, and a message loop of its own until the box ends the child.
#include "platform/windows/Window.h"

// Runs the preview inside ParamWindow and returns when its child window has
// been destroyed or closed. Returns at once when ParamWindow names no window
// or the desktop (the root window), or the child cannot be made.
void RunPreview();

LRESULT PreviewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
