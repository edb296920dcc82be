// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The pixels a window of ours draws on, and their way to the screen. On X11
// a window whose pixels the server can hold draws on a pixmap of its size
// there, which one copy per flush shows; any other draws on the toolkit's
// backing store, made on first use. Flushes are coalesced so that the
// changes of one display frame reach the screen together. A window made
// without pixels of ours has none of either, and shows nothing of ours.
#include "platform/drawing/ServerPixels.h"
#include "platform/windows/ChangedArea.h"
#include "platform/windows/Window.h"

#include <QBackingStore>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <memory>

class QWindow;

// The rectangle in the toolkit's scaled pixels that covers rect, given in
// device pixels.
QRect ScaledRect(const QRect &rect, qreal ratio);

class WindowSurface {
public:
    // withPixels false: the window has no pixels of ours.
    WindowSurface(QWindow &window, bool withPixels);
    WindowSurface(const WindowSurface &) = delete;
    WindowSurface &operator=(const WindowSurface &) = delete;

    // Chooses where the pixels live, once the native window exists.
    void Create(HWND handle);
    // The backing store's pixels, on which drawing is immediate; null when
    // the backing store keeps no 32-bit image, or the window draws on the
    // server.
    QImage *Pixels();
    // On X11, the pixmap of the window's size on the server that drawing
    // goes to and that the window shows; 0 when the window draws on its
    // backing store instead.
    ServerDrawable Canvas() const { return FCanvas.Id(); }
    QSize CanvasSize() const { return FCanvas.Size(); }
    bool OnServer() const { return FOnServer; }
    bool WithPixels() const { return FWithPixels; }
    // Sizes the pixels to the window, black; deviceSize is the window's size
    // in device pixels.
    void Resize(const QSize &deviceSize);

    // Shows the pixels of rect, in device pixels, on the screen when the
    // window is exposed: once the event loop runs again, at most a frame
    // later, with the other changes of the same display frame; while a
    // paint is due, once it is done.
    void Flush(const QRect &rect);
    // The window was exposed: all of it is shown once it has painted, and
    // nothing before, so that steps drawn over a background not yet painted
    // never reach the screen.
    void HoldUntilPainted();
    bool PaintDue() const { return FPaintDue; }
    // The paint is done: the window shows what it drew, with every change
    // held back while it was due.
    void Painted();
    // Shows nothing more: the window is ending.
    void Stop() { FStopped = true; }

private:
    QBackingStore &BackingStore();
    // Points FPixels at the backing store's current image.
    void ViewPixels();
    // Whether a frame has passed since the last flush.
    bool FrameOver() const;
    void FlushPending();

    QWindow &FWindow;
    const bool FWithPixels;
    HWND FHandle = 0;
    std::unique_ptr<QBackingStore> FBackingStore;
    ServerPixmap FCanvas;
    // Set at creation when the server holds the window's pixels.
    bool FOnServer = false;
    // Format_RGB32 over the backing store's own pixels, without a copy.
    QImage FPixels;
    ChangedArea FPendingFlush;
    QElapsedTimer FSinceFlush;
    QTimer FFlushTimer;
    bool FPaintDue = false;
    bool FStopped = false;
};
