// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/syslib/DialogHost.h"

#include "platform/windows/DialogPlacement.h"
#include "platform/x11/DisplayReach.h"

// Ensures an application object for a dialog and places the dialog before its caller's window. The
// display is tested before QApplication is constructed, because Qt ends the process when its
// platform cannot start, whereas the exception can be handled.
TApplicationScope::TApplicationScope() {
    if (!QCoreApplication::instance()) {
        if (!PlatformCanStart())
            throw ENoDisplay();
        FOwned = std::make_unique<QApplication>(FArgc, FArgv);
    }
    FReady = qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

TApplicationScope::~TApplicationScope() = default;

// Centred on the screen, where the full-screen saver is.
TDialogOwner::TDialogOwner(QDialog &dialog, HWND window) {
    PlaceInFront(dialog);
    FForeignWindow = MakeTransientFor(dialog, window);
}
