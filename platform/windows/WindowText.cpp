// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/Display.h"
#include "platform/windows/PlatformWindow.h"
#include "platform/windows/User.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Long enough for any text we set.
constexpr std::uint32_t TextWords = 4096;

std::string TextProperty(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
                         xcb_atom_t type) {
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, TextWords),
        nullptr));
    if (!reply || reply->type != type || reply->format != 8)
        return {};
    return std::string(static_cast<const char *>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

} // namespace

BOOL SetWindowTextA(HWND window, const char *text) {
    PlatformWindow *ours = FindPlatformWindow(window);
    if (!ours)
        return FALSE;
    ours->setTitle(QString::fromUtf8(text ? text : ""));
    return TRUE;
}

int GetWindowTextA(HWND window, char *text, int size) {
    if (!text || size <= 0)
        return 0;
    std::string found;
    WithConnection([&](xcb_connection_t *connection, xcb_window_t) {
        found = TextProperty(connection, window, InternAtom(connection, "_NET_WM_NAME", false),
                             InternAtom(connection, "UTF8_STRING", false));
        if (found.empty())
            found = TextProperty(connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
    });
    const std::size_t length = std::min(found.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(text, found.data(), length);
    text[length] = '\0';
    return static_cast<int>(length);
}
