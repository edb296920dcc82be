// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The table of registered window classes.
#include "platform/windows/Window.h"

// The class registered under name (any ASCII case), or null.
const WNDCLASSA *FindWindowClass(const char *name);
