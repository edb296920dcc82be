// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/SessionType.h"

#include <cstdlib>
#include <string_view>

bool InWaylandSession() {
    // A variable set to the empty string counts as unset; "tty" gives false without a look at
    // WAYLAND_DISPLAY.
    if (const char *type = std::getenv("XDG_SESSION_TYPE"); type && *type)
        return std::string_view(type) == "wayland";
    const char *compositor = std::getenv("WAYLAND_DISPLAY");
    return compositor && *compositor;
}
