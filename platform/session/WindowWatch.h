// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Learning that a program's window has come up on the screen.
#include "platform/WinTypes.h"

#include <functional>

// Calls up once, from the application's event loop, when a top-level
// window is mapped that the process says is its own (_NET_WM_PID) or that
// covers the whole screen; a later call replaces the watch. False without
// a display.
bool WatchForWindowOf(DWORD process, std::function<void()> up);

// Stops the watch, when one runs.
void StopWindowWatch();
