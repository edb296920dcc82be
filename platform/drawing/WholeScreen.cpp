// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/drawing/WholeScreen.h"

#include "platform/drawing/ApplicationDisplay.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

// The root window of the screen that DISPLAY names, on the application's
// own X connection; XCB_WINDOW_NONE when the application is not on X11.
xcb_window_t ApplicationRoot(xcb_connection_t *&connection) {
    connection = ApplicationConnection();
    return connection ? DisplayRoot(connection) : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

QScreen *PrimaryScreen() {
    return qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
}

} // namespace

QSize WholeScreenSize() {
    xcb_connection_t *connection = nullptr;
    if (const xcb_window_t root = ApplicationRoot(connection)) {
        const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, root), nullptr),
            &std::free);
        return geometry ? QSize(geometry->width, geometry->height) : QSize();
    }
    const QScreen *screen = PrimaryScreen();
    // A screen's geometry is in device-independent pixels.
    return screen ? screen->geometry().size() * screen->devicePixelRatio() : QSize();
}

QImage WholeScreenPixels() {
    QScreen *screen = PrimaryScreen();
    if (!screen)
        return QImage();
    // Window 0 is only the part of the root that this screen shows; the
    // root itself is every monitor.
    xcb_connection_t *connection = nullptr;
    const WId window = ApplicationRoot(connection);
    return screen->grabWindow(window).toImage().convertToFormat(QImage::Format_RGB32);
}

bool ReadWholeScreenRows(QImage &pixels, int top, int count) {
    constexpr std::uint8_t BitsPerPixel = 32;
    constexpr QRgb Opaque = 0xFF000000;
    xcb_connection_t *connection = nullptr;
    const xcb_window_t root = ApplicationRoot(connection);
    if (!root || count <= 0)
        return false;
    const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, 0,
                                          static_cast<std::int16_t>(top),
                                          static_cast<std::uint16_t>(pixels.width()),
                                          static_cast<std::uint16_t>(count), ~0u),
                            nullptr),
        &std::free);
    if (!image)
        return false;
    const xcb_setup_t *setup = xcb_get_setup(connection);
    bool fits = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem > 0;
         xcb_format_next(&formats))
        if (formats.data->depth == image->depth)
            fits = fits && formats.data->bits_per_pixel == BitsPerPixel;
    const std::size_t rowBytes = static_cast<std::size_t>(pixels.width()) * sizeof(QRgb);
    if (!fits || static_cast<std::size_t>(xcb_get_image_data_length(image.get())) <
                     rowBytes * static_cast<std::size_t>(count))
        return false;
    const auto *source = reinterpret_cast<const QRgb *>(xcb_get_image_data(image.get()));
    for (int row = 0; row < count; ++row) {
        auto *target = reinterpret_cast<QRgb *>(pixels.scanLine(top + row));
        for (int x = 0; x < pixels.width(); ++x)
            target[x] = source[x] | Opaque;
        source += pixels.width();
    }
    return true;
}
