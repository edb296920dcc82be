// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/Display.h"

#include "platform/windows/NativeEvents.h"
#include "platform/windows/WindowContext.h"
#include "platform/x11/DisplayReach.h"

#include <QApplication>
#include <QGuiApplication>

namespace {

void ChooseUnlessSet(const char *variable) {
    if (!qEnvironmentVariableIsSet(variable))
        qputenv(variable, "1");
}

} // namespace

void ChooseQtServices() {
    // The plain Unix event dispatcher: the glib one adds its own bookkeeping
    // to every call that TThread::Synchronize hands to the UI thread.
    ChooseUnlessSet("QT_NO_GLIB");
    // Backing stores without shared memory keep a copy on the server and
    // send only what changed: a flush reaches the window as one copy, which
    // no other client sees half done, and no flush waits for the server to
    // have read shared pixels before the next drawing may change them.
    ChooseUnlessSet("QT_XCB_NO_MITSHM");
}

bool EnsureApplication() {
    if (!QCoreApplication::instance()) {
        if (!PlatformCanStart())
            return false;
        static int argc = 1;
        static char name[] = "tumblewick";
        static char *argv[] = {name, nullptr};
        // Widget dialogs share it later, so it is a QApplication. It lives
        // until the process ends, as the framework's own would.
        ChooseQtServices();
        new QApplication(argc, argv);
    }
    if (!qGuiApp)
        return false;
    InstallNativeEvents();
    InstallWindowContexts();
    return true;
}
