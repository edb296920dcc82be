// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The application's X display as the toolkit holds it, for every layer of
// the platform that speaks to the X server.
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <xcb/xcb.h>

// The application's own X connection; null without an application on X11.
inline xcb_connection_t *ApplicationConnection() {
    if (!qGuiApp)
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Screen screenNumber of connection; null when the display has no such
// screen.
inline const xcb_screen_t *FindScreen(xcb_connection_t *connection, int screenNumber) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return nullptr;
    return screens.data;
}

// The root window of screen screenNumber of connection; XCB_WINDOW_NONE when
// the display has no such screen.
inline xcb_window_t ScreenRoot(xcb_connection_t *connection, int screenNumber) {
    const xcb_screen_t *screen = FindScreen(connection, screenNumber);
    return screen ? screen->root : xcb_window_t{XCB_WINDOW_NONE};
}

// The screen that DISPLAY names, on a connection to that display; null when
// the display has no such screen.
inline const xcb_screen_t *DisplayScreen(xcb_connection_t *connection) {
    char *host = nullptr;
    int display = 0;
    int screenNumber = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screenNumber) != 0)
        std::free(host);
    return FindScreen(connection, screenNumber);
}

// The root window of the screen that DISPLAY names, on a connection to that
// display.
inline xcb_window_t DisplayRoot(xcb_connection_t *connection) {
    const xcb_screen_t *screen = DisplayScreen(connection);
    return screen ? screen->root : xcb_window_t{XCB_WINDOW_NONE};
}
