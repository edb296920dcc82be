// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/OutsideMessages.h"

// Lets a message through by its number, and a system command by its wParam too.
bool IsCloseRequest(UINT message, WPARAM wParam) {
    return message == WM_CLOSE || (message == WM_SYSCOMMAND && wParam == SC_CLOSE);
}

bool OutsideMessageAllowed(UINT message, WPARAM wParam) {
    if (IsCloseRequest(message, wParam))
        return true;
    // Decided here, since its number lies below the private range.
    if (message == WM_SYSCOMMAND)
        return wParam == SC_SCREENSAVE;
    return message >= FirstPrivateMessage && message <= LastMessage;
}
