// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Which messages another process may send to a window of ours. A message
// from outside carries plain numbers only, so a message whose parameters a
// procedure would read as pointers, or one that only the system sends in a
// window's life (creation, destruction, painting, input), is never
// delivered from outside.
#include "platform/windows/Window.h"

// The first message number that a window class or an application defines
// for itself (WM_USER); from there to the last message number every message
// passes the system unread, its parameters numbers that sender and
// receiver agree on.
constexpr UINT FirstPrivateMessage = 0x0400;
constexpr UINT LastMessage = 0xFFFF;

// True for the messages another process may send: the close request
// (WM_CLOSE), the system commands our windows know (WM_SYSCOMMAND with
// SC_CLOSE or SC_SCREENSAVE), and the private and registered messages.
bool OutsideMessageAllowed(UINT message, WPARAM wParam);

// True when the message asks the window to close, as its close button does.
bool IsCloseRequest(UINT message, WPARAM wParam);
