// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/drawing/ServerPixels.h"

#include "platform/x11/Server.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

namespace {

// Draws on the X server and moves pixels between it and client images, over a connection kept
// apart from the application's. Fills, copies and puts are queued without waiting for an answer,
// ServerFlush sends them, and ServerRead waits for a reply. The connection, its screen, its
// contexts and the verdict on its pixel format are kept in statics without locking. Images travel
// as raw 32-bit pixels, which is why ServerDrawingAvailable compares the server's format with
// theirs.
constexpr std::uint8_t OurDepth = 24;
constexpr std::uint8_t OurBitsPerPixel = 32;
constexpr std::uint32_t RedMask = 0xFF0000;
constexpr std::uint32_t GreenMask = 0x00FF00;
constexpr std::uint32_t BlueMask = 0x0000FF;
constexpr QRgb Opaque = 0xFF000000;
// Room for the header of a PutImage request, in bytes.
constexpr std::size_t PutImageHeader = 64;

// The screen that DISPLAY names, looked up once per connection.
const xcb_screen_t *KnownScreen(xcb_connection_t *connection) {
    static xcb_connection_t *known = nullptr;
    static const xcb_screen_t *screen = nullptr;
    if (known != connection) {
        known = connection;
        screen = DisplayScreen(connection);
    }
    return screen;
}

// Searches the visuals of each depth, since the screen gives its root visual by id only and the
// colour masks are in the visual's own record. Null when no id matches.
const xcb_visualtype_t *RootVisual(const xcb_screen_t &screen) {
    for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem > 0;
         xcb_depth_next(&depths))
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem > 0;
             xcb_visualtype_next(&visuals))
            if (visuals.data->visual_id == screen.root_visual)
                return visuals.data;
    return nullptr;
}

// Whether rows of an RGB32 image can travel without conversion. The pixel 0x00112233 must lie on
// the server as the bytes 33 22 11 00: low byte first, 32 bits for a pixel of depth 24, red in the
// highest colour byte.
bool TakesOurPixels(xcb_connection_t *connection, const xcb_screen_t &screen) {
    const xcb_setup_t *setup = xcb_get_setup(connection);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || screen.root_depth != OurDepth)
        return false;
    bool words = false;
    // Depth and bits per pixel are separate: a server may pack depth 24 into 24 bits, and its rows
    // would then be shorter than ours.
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem > 0;
         xcb_format_next(&formats))
        if (formats.data->depth == OurDepth)
            words = formats.data->bits_per_pixel == OurBitsPerPixel;
    const xcb_visualtype_t *visual = RootVisual(screen);
    return words && visual && visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
           visual->red_mask == RedMask && visual->green_mask == GreenMask &&
           visual->blue_mask == BlueMask;
}

// The graphics contexts of one connection: one clipped by the windows over
// a window it draws on, with the foreground it was last given; one clipped
// to the rectangles that the last copy of a region was given; one that
// reads the root with what lies over it. None asks for exposure events.
struct Contexts {
    xcb_connection_t *Connection = nullptr;
    xcb_gcontext_t Plain = 0;
    // Mirrors the foreground held by the server, so that ServerFill can skip a request when the
    // colour repeats. Code that changes Plain's foreground must update this too.
    std::uint32_t PlainForeground = 0;
    xcb_gcontext_t Clipped = 0;
    xcb_gcontext_t OverRoot = 0;
};

Contexts &ContextsOf(xcb_connection_t *connection, xcb_window_t root) {
    static Contexts contexts;
    if (contexts.Connection != connection) {
        contexts.Connection = connection;
        // xcb takes the values in the order of their mask bits, lowest first: foreground 0, then
        // exposures 0. Clipped names one bit, so it reads just the first 0.
        const std::uint32_t plain[] = {0, 0};
        contexts.Plain = xcb_generate_id(connection);
        xcb_create_gc(connection, contexts.Plain, root,
                      XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, plain);
        contexts.PlainForeground = 0;
        contexts.Clipped = xcb_generate_id(connection);
        xcb_create_gc(connection, contexts.Clipped, root, XCB_GC_GRAPHICS_EXPOSURES, plain);
        contexts.OverRoot = xcb_generate_id(connection);
        const std::uint32_t overRoot[] = {XCB_SUBWINDOW_MODE_INCLUDE_INFERIORS, 0};
        xcb_create_gc(connection, contexts.OverRoot, root,
                      XCB_GC_SUBWINDOW_MODE | XCB_GC_GRAPHICS_EXPOSURES, overRoot);
    }
    return contexts;
}

xcb_gcontext_t Plain(xcb_connection_t *connection) {
    return ContextsOf(connection, ServerRoot()).Plain;
}

// X requests carry 16-bit numbers, so the rectangle must fit them: x and y from -32768 to 32767,
// sides up to 65535. Other values would wrap without an error.
xcb_rectangle_t ToRectangle(const QRect &rect) {
    return {static_cast<std::int16_t>(rect.x()), static_cast<std::int16_t>(rect.y()),
            static_cast<std::uint16_t>(rect.width()), static_cast<std::uint16_t>(rect.height())};
}

} // namespace

xcb_connection_t *ServerConnection() {
    // A connection of drawing's own, beside the application's, so that what
    // one step draws stays in the client until ServerFlush sends it: the
    // application's connection is flushed whenever its event loop waits.
    static const QGuiApplication *known = nullptr;
    static bool onX11 = false;
    static xcb_connection_t *own = nullptr;
    // The connection is opened once an application on X11 is found, and kept when another
    // application follows. After a failure own stays null, and the next new application on X11
    // tries again.
    if (known != qGuiApp) {
        known = qGuiApp;
        onX11 = ApplicationConnection() != nullptr;
        if (onX11 && !own) {
            own = xcb_connect(nullptr, nullptr);
            // xcb_connect returns an object even when it fails, so the failure shows here, and the
            // object still has to be freed by xcb_disconnect.
            if (xcb_connection_has_error(own) != 0) {
                xcb_disconnect(own);
                own = nullptr;
            }
        }
    }
    return onX11 ? own : nullptr;
}

bool ServerDrawingAvailable() {
    static xcb_connection_t *known = nullptr;
    static bool available = false;
    xcb_connection_t *connection = ServerConnection();
    if (known != connection) {
        known = connection;
        const xcb_screen_t *screen = connection ? KnownScreen(connection) : nullptr;
        available = screen && TakesOurPixels(connection, *screen);
    }
    return available;
}

ServerDrawable ServerRoot() {
    xcb_connection_t *connection = ServerConnection();
    const xcb_screen_t *screen = connection ? KnownScreen(connection) : nullptr;
    return screen ? screen->root : 0;
}

std::uint8_t ServerDepth() {
    xcb_connection_t *connection = ServerConnection();
    const xcb_screen_t *screen = connection ? KnownScreen(connection) : nullptr;
    return screen ? screen->root_depth : 0;
}

// When no pixmap can be made, FSize still holds the size asked for. The upper limit is that of the
// request's 16-bit fields: a width of 70000 would otherwise go out as 4464. The request is not
// waited for, so a refusal by the server does not show here.
ServerPixmap::ServerPixmap(QSize size) : FSize(size) {
    xcb_connection_t *connection = ServerConnection();
    const ServerDrawable root = ServerRoot();
    if (!connection || !root || size.isEmpty() || size.width() > UINT16_MAX ||
        size.height() > UINT16_MAX)
        return;
    FId = xcb_generate_id(connection);
    xcb_create_pixmap(connection, ServerDepth(), FId, root, static_cast<std::uint16_t>(size.width()),
                      static_cast<std::uint16_t>(size.height()));
}

ServerPixmap::ServerPixmap(ServerPixmap &&other) noexcept
    : FId(std::exchange(other.FId, 0)), FSize(std::exchange(other.FSize, QSize())) {}

ServerPixmap &ServerPixmap::operator=(ServerPixmap &&other) noexcept {
    if (this != &other) {
        Free();
        // Clearing the id in other leaves one object to free the pixmap; the one held here before
        // has just been freed.
        FId = std::exchange(other.FId, 0);
        FSize = std::exchange(other.FSize, QSize());
    }
    return *this;
}

ServerPixmap::~ServerPixmap() {
    Free();
}

void ServerPixmap::Free() {
    // Once the connection is gone, so is the pixmap.
    if (xcb_connection_t *connection = FId ? ServerConnection() : nullptr)
        xcb_free_pixmap(connection, FId);
    FId = 0;
}

void ServerFill(ServerDrawable drawable, const QRect &rect, QRgb colour) {
    xcb_connection_t *connection = ServerConnection();
    if (!connection || !drawable || rect.isEmpty())
        return;
    Contexts &contexts = ContextsOf(connection, ServerRoot());
    // The alpha byte is cut before the comparison, as the context holds colours without it:
    // 0xFF336699 is sent as 0x336699, and a second fill with that colour sends no change. A new
    // context starts at 0, so a first black fill sends none either.
    if (const std::uint32_t foreground = colour & ~Opaque;
        foreground != contexts.PlainForeground) {
        xcb_change_gc(connection, contexts.Plain, XCB_GC_FOREGROUND, &foreground);
        contexts.PlainForeground = foreground;
    }
    const xcb_rectangle_t area = ToRectangle(rect);
    xcb_poly_fill_rectangle(connection, drawable, contexts.Plain, 1, &area);
}

void ServerCopy(ServerDrawable to, const QRect &rect, ServerDrawable from, QPoint source) {
    xcb_connection_t *connection = ServerConnection();
    if (!connection || !to || !from || rect.isEmpty())
        return;
    const ServerDrawable root = ServerRoot();
    const Contexts &contexts = ContextsOf(connection, root);
    // Reading the root through Plain would leave out the parts covered by windows, hence OverRoot
    // for it.
    xcb_copy_area(connection, from, to, from == root ? contexts.OverRoot : contexts.Plain,
                  static_cast<std::int16_t>(source.x()), static_cast<std::int16_t>(source.y()),
                  static_cast<std::int16_t>(rect.x()), static_cast<std::int16_t>(rect.y()),
                  static_cast<std::uint16_t>(rect.width()),
                  static_cast<std::uint16_t>(rect.height()));
}

// Sends one copy of the region's bounding box and lets the clip rectangles keep it to the region,
// at the same coordinates in both drawables. The clip stays in the context afterwards, so fills
// and other copies must go through other contexts.
void ServerCopyRegion(ServerDrawable to, const QRegion &region, ServerDrawable from) {
    xcb_connection_t *connection = ServerConnection();
    if (!connection || !to || !from || region.isEmpty())
        return;
    const xcb_gcontext_t gc = ContextsOf(connection, ServerRoot()).Clipped;
    std::vector<xcb_rectangle_t> clip;
    clip.reserve(static_cast<std::size_t>(region.rectCount()));
    for (const QRect &rect : region)
        clip.push_back(ToRectangle(rect));
    // A region's rectangles come in bands from the top, each band from the
    // left, none overlapping: what the server calls YX-banded.
    xcb_set_clip_rectangles(connection, XCB_CLIP_ORDERING_YX_BANDED, gc, 0, 0,
                            static_cast<std::uint32_t>(clip.size()), clip.data());
    const QRect bounds = region.boundingRect();
    xcb_copy_area(connection, from, to, gc, static_cast<std::int16_t>(bounds.x()),
                  static_cast<std::int16_t>(bounds.y()), static_cast<std::int16_t>(bounds.x()),
                  static_cast<std::int16_t>(bounds.y()), static_cast<std::uint16_t>(bounds.width()),
                  static_cast<std::uint16_t>(bounds.height()));
}

void ServerPut(ServerDrawable drawable, const QImage &image, QPoint at) {
    xcb_connection_t *connection = ServerConnection();
    if (!connection || !drawable || image.isNull())
        return;
    const std::size_t rowBytes = static_cast<std::size_t>(image.width()) * sizeof(QRgb);
    const std::size_t maxBytes =
        static_cast<std::size_t>(xcb_get_maximum_request_length(connection)) * 4;
    // With a limit of 262140 bytes and a width of 1920, a row takes 7680 bytes and 34 rows fit, so
    // an image 100 rows high goes out as 34, 34 and 32. At least one row is taken, since with 0
    // the loop would never advance.
    const int rowsPerRequest =
        static_cast<int>(std::max<std::size_t>((maxBytes - PutImageHeader) / rowBytes, 1));
    const xcb_gcontext_t gc = Plain(connection);
    // RGB32 rows lie one after another, without padding.
    for (int top = 0; top < image.height(); top += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, image.height() - top);
        xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, gc,
                      static_cast<std::uint16_t>(image.width()), static_cast<std::uint16_t>(rows),
                      static_cast<std::int16_t>(at.x()), static_cast<std::int16_t>(at.y() + top),
                      0, ServerDepth(), static_cast<std::uint32_t>(rowBytes * rows),
                      image.constScanLine(top));
    }
}

// Reads count rows from top, starting at column 0, into the same rows of pixels, which must have
// them. The server first handles what was queued earlier on this connection. On false, pixels is
// untouched.
bool ServerRead(ServerDrawable drawable, QImage &pixels, int top, int count) {
    xcb_connection_t *connection = ServerConnection();
    if (!connection || !drawable || count <= 0 || !ServerDrawingAvailable())
        return false;
    const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, 0,
                                          static_cast<std::int16_t>(top),
                                          static_cast<std::uint16_t>(pixels.width()),
                                          static_cast<std::uint16_t>(count), ~0u),
                            nullptr),
        &std::free);
    const std::size_t rowBytes = static_cast<std::size_t>(pixels.width()) * sizeof(QRgb);
    // There is no reply when the server refuses the request, for instance for rows outside the
    // drawable. The length is checked because the loop would read past the end of a short reply.
    if (!image || image->depth != OurDepth ||
        static_cast<std::size_t>(xcb_get_image_data_length(image.get())) <
            rowBytes * static_cast<std::size_t>(count))
        return false;
    const auto *source = reinterpret_cast<const QRgb *>(xcb_get_image_data(image.get()));
    for (int row = 0; row < count; ++row) {
        auto *target = reinterpret_cast<QRgb *>(pixels.scanLine(top + row));
        // The fourth byte of a depth-24 pixel has no defined value, so alpha is set here.
        for (int x = 0; x < pixels.width(); ++x)
            target[x] = source[x] | Opaque;
        source += pixels.width();
    }
    return true;
}

// Sends what the functions above have queued; until then drawing may wait in the client's buffer.
void ServerFlush() {
    xcb_connection_t *connection = ServerConnection();
    if (!connection)
        return;
    xcb_flush(connection);
    // Nobody waits for this connection's events; the errors of drawing on
    // a window that has just gone are dropped here. The flush has read
    // whatever the server had sent, so no further read is needed.
    while (xcb_generic_event_t *event = xcb_poll_for_queued_event(connection))
        std::free(event);
}

void ServerSync() {
    if (xcb_connection_t *connection = ServerConnection())
        Sync(connection);
}
