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
