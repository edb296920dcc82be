#pragma once

// Dialog windows of ours (Qt widgets) follow the disabled property that
// EnableWindow sets, from this process or another: while it is set, the
// window and its controls take no input, and keep their look, as a disabled
// owner window does on Windows.
#include "platform/WinTypes.h"

#include <xcb/xcb.h>

// Follows the property of window anew, after it changed; installs the input
// filter on first use.
void FollowDisabledProperty(xcb_connection_t *connection, HWND window);
