// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/WindowSurface.h"

#include "platform/x11/Server.h"

#include <QAbstractEventDispatcher>
#include <QWindow>

namespace {

constexpr QRgb NewSurfaceColour = 0xFF000000;
// One display frame at 60 Hz: changes within it reach the screen together.
constexpr qint64 FrameMs = 16;

} // namespace

QRect ScaledRect(const QRect &rect, qreal ratio) {
    return QRectF(rect.x() / ratio, rect.y() / ratio, rect.width() / ratio, rect.height() / ratio)
        .toAlignedRect();
}

WindowSurface::WindowSurface(QWindow &window, bool withPixels)
    : FWindow(window), FWithPixels(withPixels) {
    FFlushTimer.setSingleShot(true);
    FFlushTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FFlushTimer, &QTimer::timeout, &FWindow, [this] { FlushPending(); });
    // Once the event loop has nothing left to do, the frame's changes are
    // done: they are shown then, when a frame has passed since the last flush.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &FWindow, [this] {
            if (!FPaintDue && !FPendingFlush.Empty() && FrameOver())
                FlushPending();
        });
}

void WindowSurface::Create(HWND handle) {
    FHandle = handle;
    if (!FWithPixels)
        return;
    if (xcb_connection_t *connection = ServerDrawingAvailable() ? ApplicationConnection() : nullptr)
        if (const auto geometry = WindowGeometry(connection, FHandle))
            FOnServer = geometry->depth == ServerDepth();
}

bool WindowSurface::FrameOver() const {
    return !FSinceFlush.isValid() || FSinceFlush.elapsed() >= FrameMs;
}

QImage *WindowSurface::Pixels() {
    return FPixels.isNull() ? nullptr : &FPixels;
}

QBackingStore &WindowSurface::BackingStore() {
    if (!FBackingStore)
        FBackingStore = std::make_unique<QBackingStore>(&FWindow);
    return *FBackingStore;
}

void WindowSurface::ViewPixels() {
    FPixels = QImage();
    QPaintDevice *device = BackingStore().paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return;
    auto *image = static_cast<QImage *>(device);
    // Qt keeps opaque windows in premultiplied ARGB, whose words are laid out
    // as ours are; every pixel we write is opaque.
    if (image->format() != QImage::Format_RGB32 &&
        image->format() != QImage::Format_ARGB32_Premultiplied)
        return;
    FPixels = QImage(image->bits(), image->width(), image->height(), image->bytesPerLine(),
                     QImage::Format_RGB32);
}

void WindowSurface::Resize(const QSize &deviceSize) {
    if (!FWithPixels)
        return;
    if (FOnServer) {
        if (FCanvas.Size() != deviceSize) {
            FCanvas = ServerPixmap(deviceSize);
            ServerFill(FCanvas.Id(), QRect(QPoint(0, 0), deviceSize), NewSurfaceColour);
        }
        return;
    }
    // The backing store makes its new image at the next beginPaint.
    BackingStore().resize(FWindow.size());
    const QRegion whole(QRect(QPoint(0, 0), FWindow.size()));
    BackingStore().beginPaint(whole);
    ViewPixels();
    // A new surface shows black until something is drawn on it.
    if (QImage *pixels = Pixels())
        pixels->fill(NewSurfaceColour);
    BackingStore().endPaint();
}

void WindowSurface::Flush(const QRect &rect) {
    if (!FWindow.isExposed() || FStopped || !FWithPixels)
        return;
    FPendingFlush.Add(FOnServer ? rect : ScaledRect(rect, FWindow.devicePixelRatio()));
    if (FPaintDue)
        return;
    // Never in the middle of the drawing under way: what one handler or one
    // animation step draws reaches the screen whole, when the event loop is
    // about to wait again, a frame after the last flush at the earliest. An
    // animation thus flushes in the wake-ups its steps bring, without more
    // of its own. A change that no other follows, or a loop that never
    // waits, is shown by the timer a frame after the change.
    if (!FFlushTimer.isActive())
        FFlushTimer.start(static_cast<int>(FrameMs));
}

void WindowSurface::HoldUntilPainted() {
    FPaintDue = true;
    // The server's background is all the window shows of ours.
    if (!FWithPixels)
        return;
    FPendingFlush.Add(QRect(QPoint(0, 0), FOnServer ? FCanvas.Size() : FWindow.size()));
}

void WindowSurface::Painted() {
    FPaintDue = false;
    FlushPending();
}

void WindowSurface::FlushPending() {
    FFlushTimer.stop();
    const QRegion region = FPendingFlush.Take();
    if (region.isEmpty() || !FWindow.isExposed() || FStopped)
        return;
    if (FOnServer) {
        ServerCopyRegion(FHandle, region & QRect(QPoint(0, 0), FCanvas.Size()), FCanvas.Id());
        ServerFlush();
        FSinceFlush.start();
        return;
    }
    // The pixels are written already; begin and end mark the region as
    // changed, so that the backing store sends it to its copy on the server.
    BackingStore().beginPaint(region);
    BackingStore().endPaint();
    BackingStore().flush(region);
    FSinceFlush.start();
}
