// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Drawing with X requests on an X connection of its own: pixmaps of
// the root's depth, fills and copies between drawables, and pixels sent to
// or read from them. Our pixels (0xFFRRGGBB) are the server's own when the
// root holds 24-bit true colour in 32-bit words of the client's byte order;
// ServerDrawingAvailable says whether it does.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QRgb>
#include <QSize>
#include <cstdint>

// A drawable of the X server: a window or a pixmap; 0 for none.
using ServerDrawable = std::uint32_t;

struct xcb_connection_t;

// Drawing's connection to the application's display; null when the
// application is not on X11.
xcb_connection_t *ServerConnection();
// Whether the application is on an X11 display whose root takes our pixels
// as they are.
bool ServerDrawingAvailable();
// The root window of the display's screen; 0 off X11.
ServerDrawable ServerRoot();
// The depth of the root window; 0 off X11.
std::uint8_t ServerDepth();

// A pixmap of the root's depth, freed with this object.
class ServerPixmap {
public:
    ServerPixmap() = default;
    // Id() is 0 when no pixmap could be made.
    explicit ServerPixmap(QSize size);
    ServerPixmap(const ServerPixmap &) = delete;
    ServerPixmap &operator=(const ServerPixmap &) = delete;
    ServerPixmap(ServerPixmap &&other) noexcept;
    ServerPixmap &operator=(ServerPixmap &&other) noexcept;
    ~ServerPixmap();

    ServerDrawable Id() const { return FId; }
    QSize Size() const { return FSize; }

private:
    void Free();

    ServerDrawable FId = 0;
    QSize FSize;
};

// Fills rect of drawable with colour.
void ServerFill(ServerDrawable drawable, const QRect &rect, QRgb colour);
// Copies the pixels of from at source onto rect of to; from the root, what
// the windows over it show.
void ServerCopy(ServerDrawable to, const QRect &rect, ServerDrawable from, QPoint source);
// Copies the pixels of region from from onto the same place of to, in one
// copy that no other client sees half done.
void ServerCopyRegion(ServerDrawable to, const QRegion &region, ServerDrawable from);
// Sends image (Format_RGB32) to drawable with its top left corner at at.
void ServerPut(ServerDrawable drawable, const QImage &image, QPoint at);
// Reads rows [top, top + count) of drawable into the same rows of pixels
// (Format_RGB32, as wide as the rows read). False, with nothing read, off
// X11 or when the server's pixels are not ours.
bool ServerRead(ServerDrawable drawable, QImage &pixels, int top, int count);
// Sends the requests made so far to the server; until then they stay in
// the client.
void ServerFlush();
// Returns once the server has carried out every request made so far.
void ServerSync();
