#include "platform/syslib/DialogHost.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

// xcb hands out replies and errors to be released with free.
struct XcbFreer {
    void operator()(void *pointer) const { std::free(pointer); }
};

// QWindow::fromWinId accepts any id, so the window is looked up first. The
// error of a missing window is taken here, so Qt does not report it.
bool X11WindowExists(HWND window) {
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || window == 0)
        return false;
    xcb_connection_t *connection = x11->connection();
    xcb_generic_error_t *error = nullptr;
    const std::unique_ptr<xcb_get_geometry_reply_t, XcbFreer> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), &error));
    std::free(error);
    return geometry != nullptr;
}

} // namespace

TApplicationScope::TApplicationScope() {
    if (!QCoreApplication::instance())
        FOwned = std::make_unique<QApplication>(FArgc, FArgv);
    FReady = qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

TApplicationScope::~TApplicationScope() = default;

TDialogOwner::TDialogOwner(QDialog &dialog, HWND window) {
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Centred on the screen, where the full-screen saver is; without a window
    // manager nothing else would place it.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        dialog.adjustSize();
        dialog.move(screen->geometry().center() - dialog.rect().center());
    }
    if (!X11WindowExists(window))
        return;
    FForeignWindow.reset(QWindow::fromWinId(window));
    if (!FForeignWindow)
        return;
    // The dialog needs its native window to carry the transient hint.
    dialog.winId();
    dialog.windowHandle()->setTransientParent(FForeignWindow.get());
}
