// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/WindowContext.h"

#include "platform/drawing/WindowContextHook.h"
#include "platform/windows/PlatformWindow.h"

namespace {

// Draws straight on the window's backing store; the window shows the changes
// promptly, in at most one flush per display frame.
class SurfaceContext final : public WindowContext {
public:
    using WindowContext::WindowContext;

    // The window is looked up each time: it may be gone, or its surface
    // replaced by a resize, since the context was made.
    QImage &Pixels() override {
        PlatformWindow *window = FindPlatformWindow(Window());
        QImage *pixels = window ? window->Surface() : nullptr;
        return pixels ? *pixels : FNoSurface;
    }

    void Changed(const QRect &rect) override {
        if (PlatformWindow *window = FindPlatformWindow(Window()))
            window->Flush(rect);
    }

private:
    // Empty: drawing on a window that is gone is clipped away.
    QImage FNoSurface;
};

std::unique_ptr<WindowContext> MakeSurfaceContext(HWND window) {
    if (!FindPlatformWindow(window))
        return nullptr;
    return std::make_unique<SurfaceContext>(window);
}

} // namespace

void InstallWindowContexts() {
    SetWindowContextMaker(&MakeSurfaceContext);
}
