// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Whether Qt's platform can start, asked before an application object is
// made. Header-only, so that the stand-in system libraries, which do not
// link the window layer, ask it alike.
#include <QByteArray>
#include <QtGlobal>
#include <memory>
#include <xcb/xcb.h>

// Qt ends the process when its platform cannot start; on X11, the usual
// platform, that is when the display cannot be reached.
inline bool PlatformCanStart() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return true;
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(nullptr, nullptr), &xcb_disconnect);
    return xcb_connection_has_error(connection.get()) == 0;
}
