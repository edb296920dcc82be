// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The device contexts of windows. Windows live in platform/windows, which
// builds on drawing, so that area hands its maker of window contexts in
// here and GetDC reaches windows without drawing depending on them.
#include "platform/drawing/DeviceContext.h"

#include <memory>

// The context of one window, deleted by ReleaseDC of that window.
class WindowContext : public DeviceContext {
public:
    explicit WindowContext(HWND window) : FWindow(window) {}
    HWND Window() const { return FWindow; }

private:
    HWND FWindow;
};

// Makes the context of a window, or null for a window without one.
using WindowContextMaker = std::unique_ptr<WindowContext> (*)(HWND window);
void SetWindowContextMaker(WindowContextMaker maker);

// The context of window from the maker; null while none is set.
std::unique_ptr<WindowContext> MakeWindowContext(HWND window);
