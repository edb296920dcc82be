// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Where our dialogs stand: in front of everything, centred, and transient
// for a window of any process. Header-only, so that the stand-in system
// libraries, which do not link the window layer, place theirs alike.
#include "platform/x11/ApplicationDisplay.h"
#include "platform/x11/XcbReply.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <memory>

// True while a topmost window of ours that bypasses the window manager (the
// full-screen popup) is on the screen.
inline bool BypassingTopmostShows() {
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [](const QWindow *window) {
        const Qt::WindowFlags flags = window->flags();
        return window->isVisible() && flags.testFlag(Qt::X11BypassWindowManagerHint) &&
               flags.testFlag(Qt::WindowStaysOnTopHint);
    });
}

// Gives a dialog that bypasses the window manager the input focus when it
// shows, which no window manager hands to it. The topmost window behind it
// holds the keyboard and the pointer for the whole process, so that no key
// binding of the window manager takes the keys away; a grab of the dialog's
// own would replace that one and end with the dialog, leaving the keyboard
// to anyone for a moment.
class TKeyboardTaker final : public QObject {
public:
    explicit TKeyboardTaker(QDialog &dialog) : QObject(&dialog), FDialog(dialog) {
        dialog.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == &FDialog && event->type() == QEvent::Show)
            FDialog.activateWindow();
        return false;
    }

private:
    QDialog &FDialog;
};

// Application-modal, on top of everything (a topmost window too) and centred
// on the screen: without a window manager nothing else would place it. In
// front of a topmost window that bypasses the window manager it bypasses it
// too, since window managers keep the windows they manage below such ones.
inline void PlaceInFront(QDialog &dialog) {
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (BypassingTopmostShows()) {
        dialog.setWindowFlag(Qt::X11BypassWindowManagerHint);
        new TKeyboardTaker(dialog);
    }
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
    xcb_connection_t *connection = ApplicationConnection();
    // QWindow::fromWinId accepts any id, so the window is looked up first.
    if (!connection || window == XCB_WINDOW_NONE || !WindowGeometry(connection, window))
        return nullptr;
    std::unique_ptr<QWindow> foreign(QWindow::fromWinId(window));
    if (!foreign)
        return nullptr;
    // The transient hint needs the widget's native window.
    widget.winId();
    widget.windowHandle()->setTransientParent(foreign.get());
    return foreign;
}
