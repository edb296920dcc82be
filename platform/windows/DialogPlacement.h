#pragma once

// Where our dialogs stand: in front of everything, centred, and transient
// for a window of any process. Header-only, so that the stand-in system
// libraries, which do not link the window layer, place theirs alike.
#include "platform/windows/XcbReply.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <memory>

// Application-modal, on top of everything (a topmost window too) and centred
// on the screen: without a window manager nothing else would place it.
inline void PlaceInFront(QDialog &dialog) {
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        dialog.adjustSize();
        dialog.move(screen->geometry().center() - dialog.rect().center());
    }
}

// Makes widget's window transient for window, so that it stands in front of
// it. The stand-in returned for window must live as long as the hint is
// needed; null, with nothing done, when window does not exist or the display
// is not X11.
inline std::unique_ptr<QWindow> MakeTransientFor(QWidget &widget, xcb_window_t window) {
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // QWindow::fromWinId accepts any id, so the window is looked up first.
    if (!x11 || window == XCB_WINDOW_NONE || !WindowGeometry(x11->connection(), window))
        return nullptr;
    std::unique_ptr<QWindow> foreign(QWindow::fromWinId(window));
    if (!foreign)
        return nullptr;
    // The transient hint needs the widget's native window.
    widget.winId();
    widget.windowHandle()->setTransientParent(foreign.get());
    return foreign;
}
