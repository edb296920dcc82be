// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Device contexts of our windows: GetDC of a window draws on its pixmap on
// the X server, or off X11 on its backing store.

// Hands the maker of window contexts to the drawing calls.
void InstallWindowContexts();
