// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The timers of SetTimer, as the message loop sees them.
#include "platform/windows/Window.h"

// The first due timer of window (0: any), as its WM_TIMER message; it is no
// longer due once removed.
bool NextDueTimer(MSG &msg, HWND window, bool remove);

// The procedure of a live timer, or null: a WM_TIMER calls only the
// procedures of timers that exist, whatever its lParam says.
TIMERPROC TimerProcedure(HWND window, UINT_PTR id);

// Stops the timers of a window that ends.
void KillWindowTimers(HWND window);
