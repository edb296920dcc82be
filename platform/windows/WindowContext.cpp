// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/WindowContext.h"

#include "platform/drawing/WindowContextHook.h"
#include "platform/windows/PlatformWindow.h"
#include "platform/windows/WindowSurface.h"

namespace {

// A window's context, whose changes the window shows promptly, in at most
// one flush per display frame.
class ShownContext : public WindowContext {
public:
    using WindowContext::WindowContext;

    void Changed(const QRect &rect) override {
        if (PlatformWindow *window = FindPlatformWindow(Window()))
            window->Surface().Flush(rect);
    }
};

// Draws straight on the window's backing store.
class SurfaceContext final : public ShownContext {
public:
    using ShownContext::ShownContext;

    // The window is looked up each time: it may be gone, or its surface
    // replaced by a resize, since the context was made.
    QImage &Pixels() override {
        PlatformWindow *window = FindPlatformWindow(Window());
        QImage *pixels = window ? window->Surface().Pixels() : nullptr;
        return pixels ? *pixels : FNoSurface;
    }

private:
    // Empty: drawing on a window that is gone is clipped away.
    QImage FNoSurface;
};

// Draws with X requests on the window's pixmap on the server. The pixels are
// read back from the server only for the rare use that needs them in the
// client.
class ServerContext final : public ShownContext {
public:
    using ShownContext::ShownContext;

    QImage &Pixels() override {
        const ServerDrawable canvas = DrawsOn();
        FReadBack = QImage(Extent(), QImage::Format_RGB32);
        if (FReadBack.isNull() || !ServerRead(canvas, FReadBack, 0, FReadBack.height()))
            FReadBack = QImage();
        return FReadBack;
    }

    QSize Extent() override {
        PlatformWindow *window = FindPlatformWindow(Window());
        return window && window->Surface().Canvas() ? window->Surface().CanvasSize() : QSize();
    }

    ServerDrawable DrawsOn() override {
        PlatformWindow *window = FindPlatformWindow(Window());
        return window ? window->Surface().Canvas() : 0;
    }

    ServerDrawable ReadsFrom() override { return DrawsOn(); }

    void Fill(const QRect &rect, QRgb colour) override {
        if (rect.isEmpty())
            return;
        ServerFill(DrawsOn(), rect, colour);
        Changed(rect);
    }

private:
    // What Pixels read last; writing it changes nothing on the window.
    QImage FReadBack;
};

std::unique_ptr<WindowContext> MakeContext(HWND handle) {
    PlatformWindow *window = FindPlatformWindow(handle);
    if (!window)
        return nullptr;
    if (window->Surface().Canvas())
        return std::make_unique<ServerContext>(handle);
    return std::make_unique<SurfaceContext>(handle);
}

} // namespace

void InstallWindowContexts() {
    SetWindowContextMaker(&MakeContext);
}
