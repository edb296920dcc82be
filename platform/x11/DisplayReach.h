// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Whether Qt's platform can start, asked before an application object is
// made. Header-only, so that the stand-in system libraries, which do not
// link the window layer, ask it alike.
#include <QByteArray>
#include <QtGlobal>
#include <memory>
#include <xcb/xcb.h>

// Our windows are X11 windows, so Qt's X11 platform is chosen whatever the
// session asks for (QT_QPA_PLATFORM=wayland in a Wayland session, where the
// X server is XWayland); only the offscreen platform of tests and headless
// runs is kept.
inline void ChooseX11Platform() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.startsWith("xcb") && !platform.startsWith("offscreen"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

// Qt ends the process when its platform cannot start; on X11 that is when
// the display cannot be reached. Chooses the X11 platform first.
inline bool PlatformCanStart() {
    ChooseX11Platform();
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return true;
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(nullptr, nullptr), &xcb_disconnect);
    return xcb_connection_has_error(connection.get()) == 0;
}
