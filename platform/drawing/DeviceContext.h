#pragma once

// The object behind an HDC, inside the platform only. A device context wraps
// a surface of Format_RGB32 pixels and is told of every change that drawing
// makes to them, so that a window's context can pass those pixels on to the
// screen while a bitmap's or the screen snapshot's context has nothing to do.
#include "platform/drawing/Gdi.h"

#include <QImage>
#include <QRect>
#include <QRgb>
#include <cstdint>
#include <utility>

struct DeviceContext {
    DeviceContext() = default;
    DeviceContext(const DeviceContext &) = delete;
    DeviceContext &operator=(const DeviceContext &) = delete;
    virtual ~DeviceContext() = default;

    // The surface's pixels, Format_RGB32; drawing writes them in place.
    virtual QImage &Pixels() = 0;
    // Drawing has just changed the pixels in rect, which lies on the surface.
    virtual void Changed(const QRect &) {}

    // The part of (left, top, right, bottom) on the surface, right and bottom
    // exclusive; empty when the rectangle is inverted, empty or off the surface.
    QRect Clip(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);
    // Fills rect, which lies on the surface, and reports the change.
    void Fill(const QRect &rect, QRgb colour);
};

// The context of a bitmap in memory; the bitmap owns the image and keeps it
// at the same address when it resizes it.
class MemoryContext final : public DeviceContext {
public:
    explicit MemoryContext(QImage &pixels) : FPixels(pixels) {}
    QImage &Pixels() override { return FPixels; }

private:
    QImage &FPixels;
};

// The screen's context: the screen's contents at the moment it was made.
// Drawing on it changes only this copy.
class ScreenContext final : public DeviceContext {
public:
    explicit ScreenContext(QImage pixels) : FPixels(std::move(pixels)) {}
    QImage &Pixels() override { return FPixels; }

private:
    QImage FPixels;
};
