// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The cursor display counter of ShowCursor, as our windows show it.
class PlatformWindow;

// Hides or shows the pointer over window as the counter says.
void ApplyCursor(PlatformWindow &window);
