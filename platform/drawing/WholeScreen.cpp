// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/drawing/WholeScreen.h"

#include "platform/drawing/ServerPixels.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

QScreen *PrimaryScreen() {
    return qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
}

} // namespace

QSize WholeScreenSize() {
    xcb_connection_t *connection = ServerConnection();
    if (const ServerDrawable root = ServerRoot()) {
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
    return screen->grabWindow(ServerRoot()).toImage().convertToFormat(QImage::Format_RGB32);
}

bool ReadWholeScreenRows(QImage &pixels, int top, int count) {
    return ServerRead(ServerRoot(), pixels, top, count);
}
