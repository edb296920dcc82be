#include "platform/drawing/WholeScreen.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

// The root window of the screen that DISPLAY names, on the application's
// own X connection; XCB_WINDOW_NONE when the application is not on X11.
xcb_window_t DisplayRoot(xcb_connection_t *&connection) {
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return XCB_WINDOW_NONE;
    char *host = nullptr;
    int display = 0;
    int screenNumber = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screenNumber) != 0)
        std::free(host);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    return screens.rem > 0 ? screens.data->root : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

QScreen *PrimaryScreen() {
    return qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
}

} // namespace

QSize WholeScreenSize() {
    xcb_connection_t *connection = nullptr;
    if (const xcb_window_t root = DisplayRoot(connection)) {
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
    const WId window = DisplayRoot(connection);
    return screen->grabWindow(window).toImage().convertToFormat(QImage::Format_RGB32);
}
