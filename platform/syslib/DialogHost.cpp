#include "platform/syslib/DialogHost.h"

#include "platform/windows/XcbReply.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QtGui/qguiapplication_platform.h>

namespace {

// QWindow::fromWinId accepts any id, so the window is looked up first.
bool X11WindowExists(HWND window) {
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || window == 0)
        return false;
    return WindowGeometry(x11->connection(), window) != nullptr;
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
