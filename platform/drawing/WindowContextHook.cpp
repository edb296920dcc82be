// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/drawing/WindowContextHook.h"

namespace {

// Holds one maker for the whole process; setting another replaces it, and setting null makes
// MakeWindowContext return null again.
WindowContextMaker Maker = nullptr;

} // namespace

void SetWindowContextMaker(WindowContextMaker maker) {
    Maker = maker;
}

std::unique_ptr<WindowContext> MakeWindowContext(HWND window) {
    return Maker ? Maker(window) : nullptr;
}
