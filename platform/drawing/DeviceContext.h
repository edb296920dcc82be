// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The object behind an HDC, inside the platform only. A device context wraps
// a surface of Format_RGB32 pixels and is told of every change that drawing
// makes to them, so that a window's context can pass those pixels on to the
// screen while a bitmap's or the screen snapshot's context has nothing to do.
#include "platform/drawing/Gdi.h"
#include "platform/drawing/ServerPixels.h"

#include <QImage>
#include <QRect>
#include <QRgb>
#include <cstdint>
#include <utility>
#include <vector>

struct DeviceContext {
    DeviceContext() = default;
    DeviceContext(const DeviceContext &) = delete;
    DeviceContext &operator=(const DeviceContext &) = delete;
    virtual ~DeviceContext() = default;

    // The surface's pixels, Format_RGB32; drawing writes them in place.
    virtual QImage &Pixels() = 0;
    // Drawing has just changed the pixels in rect, which lies on the surface.
    virtual void Changed(const QRect &) {}
    // The pixels, of which a copy reads rows [top, bottom): a context that
    // reads its pixels on demand makes those rows ready first.
    virtual const QImage &RowsForCopy(std::int64_t, std::int64_t) { return Pixels(); }
    // Whether RowsForCopy reads on demand, so that a copy asks for no more
    // rows than it shows.
    virtual bool ReadsOnDemand() const { return false; }
    // The surface's size.
    virtual QSize Extent() { return Pixels().size(); }
    // The drawable that drawing on this context goes to, on the X server;
    // 0 when drawing writes the pixels in the client.
    virtual ServerDrawable DrawsOn() { return 0; }
    // A drawable that holds the surface's pixels as they are now, for a copy
    // on the X server; 0 when there is none.
    virtual ServerDrawable ReadsFrom() { return 0; }
    // Takes the pixels of rect, all of the surface, from drawable from at
    // source, on the X server, leaving them there until the client needs
    // them; false, with nothing done, when the context cannot.
    virtual bool TakeFromServer(const QRect &, ServerDrawable, QPoint) { return false; }

    // The part of (left, top, right, bottom) on the surface, right and bottom
    // exclusive; empty when the rectangle is inverted, empty or off the surface.
    QRect Clip(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);
    // Fills rect, which lies on the surface, and reports the change.
    virtual void Fill(const QRect &rect, QRgb colour);
};

// The context of a bitmap in memory; the bitmap owns the image and keeps it
// at the same address, and asks for Pixels before it uses the image in any
// other way. A surface that is all white has no image until its pixels are
// first used. A copy of the bitmap onto a window reads a pixmap on the
// server, sent again only when the pixels have changed. A copy of the whole
// screen stays in that pixmap until the client needs it.
class MemoryContext final : public DeviceContext {
public:
    explicit MemoryContext(QImage &pixels) : FPixels(pixels) {}
    QImage &Pixels() override;
    QSize Extent() override { return Size(); }
    ServerDrawable ReadsFrom() override;
    bool TakeFromServer(const QRect &rect, ServerDrawable from, QPoint source) override;

    // Makes the surface size pixels of white, its image freed until used.
    void MakeWhite(QSize size);
    // Whether every pixel is white and the surface has no image yet.
    bool OnlyWhite() const { return (FWhite || FPixels.isNull()) && !FOnlyOnServer; }
    // Puts image, Format_RGB32 or null, in place of the pixels.
    void Replace(QImage image);

private:
    QSize Size() const { return FWhite ? FWhiteSize : FPixels.size(); }
    // Whether the pixmap holds the pixels and the image, unchanged since,
    // does not.
    bool OnlyOnServer() const;
    // Allocates the image of a white surface, with the pixels the pixmap
    // holds when they are there only.
    void Allocate();

    QImage &FPixels;
    // Without an image, FWhiteSize pixels of white (or, when FOnlyOnServer,
    // what the pixmap holds).
    bool FWhite = true;
    QSize FWhiteSize;
    ServerPixmap FServerCopy;
    // The image's cache key when the pixmap last matched it: writing the
    // pixels or replacing the image changes it.
    qint64 FServerKey = 0;
    bool FOnlyOnServer = false;
};

// The screen's context: the screen's contents, read from the screen when
// they are first needed; a copy from it reads only the rows it shows, any
// other use the whole screen. Drawing on it changes only this copy.
class ScreenContext final : public DeviceContext {
public:
    // Pixels of the screen's size, to be read into.
    explicit ScreenContext(QImage pixels);
    QImage &Pixels() override;
    const QImage &RowsForCopy(std::int64_t top, std::int64_t bottom) override;
    bool ReadsOnDemand() const override { return true; }
    QSize Extent() override { return FPixels.size(); }
    // The root window, read on the server as it is at the time of the copy.
    ServerDrawable ReadsFrom() override { return ServerRoot(); }

private:
    void Read(std::int64_t top, std::int64_t bottom);

    QImage FPixels;
    std::vector<bool> FRead;
};
