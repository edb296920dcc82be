// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Dialog windows of ours (Qt widgets) follow the disabled property that
// EnableWindow sets, from this process or another: while it is set, the
// window and its controls take no input, and keep their look, as a disabled
// owner window does on Windows.
#include "platform/WinTypes.h"

// The CARDINAL property that EnableWindow sets to 1 on a disabled window.
inline constexpr char DisabledPropertyName[] = "_TUMBLEWICK_DISABLED";

// Follows a change of window's property: set (disabled) or deleted
// (enabled). Called as the change is read, before any later input, so that
// input after it is judged by it; installs the input filter on first use.
void FollowDisabledProperty(HWND window, bool disabled);
