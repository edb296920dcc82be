// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/PlatformWindow.h"
#include "platform/windows/Properties.h"
#include "platform/windows/User.h"
#include "platform/x11/Server.h"

#include <algorithm>
#include <cstring>
#include <string>

// Titles are written through the toolkit, for our own windows alone, but read from the window's
// properties on the X server, so reading also works for other programs' windows.
BOOL SetWindowTextA(HWND window, const char *text) {
    PlatformWindow *ours = FindPlatformWindow(window);
    if (!ours)
        return FALSE;
    ours->setTitle(QString::fromUtf8(text ? text : ""));
    return TRUE;
}

int GetWindowTextA(HWND window, char *text, int size) {
    // A size of 0 would make size - 1 wrap to a huge unsigned limit below.
    if (!text || size <= 0)
        return 0;
    std::string found;
    WithConnection([&](xcb_connection_t *connection, xcb_window_t) {
        found = ReadText(connection, window, InternAtom(connection, "_NET_WM_NAME", false),
                         InternAtom(connection, "UTF8_STRING", false));
        // Falls back to the older property when the UTF-8 title is missing or empty.
        if (found.empty())
            found = ReadText(connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
    });
    // With size 5, "Window" becomes "Wind" plus the terminator, and 4 is returned.
    const std::size_t length = std::min(found.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(text, found.data(), length);
    text[length] = '\0';
    return static_cast<int>(length);
}
