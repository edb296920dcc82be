// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/Display.h"

#include "platform/windows/NativeEvents.h"
#include "platform/windows/WindowContext.h"
#include "platform/x11/DisplayReach.h"

#include <QApplication>
#include <QGuiApplication>
#include <cstring>

namespace {

struct ConnectionCloser {
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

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

bool WithConnection(const std::function<void(xcb_connection_t *, xcb_window_t root)> &use) {
    if (xcb_connection_t *own = ApplicationConnection()) {
        // The application connected to the display that DISPLAY names.
        use(own, DisplayRoot(own));
        return true;
    }
    int screenNumber = 0;
    const Connection connection(xcb_connect(nullptr, &screenNumber));
    if (xcb_connection_has_error(connection.get()))
        return false;
    const xcb_window_t root = ScreenRoot(connection.get(), screenNumber);
    if (root == XCB_WINDOW_NONE)
        return false;
    use(connection.get(), root);
    return true;
}

xcb_atom_t InternAtom(xcb_connection_t *connection, const char *name, bool onlyIfExists) {
    const Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, onlyIfExists ? 1 : 0, std::strlen(name), name),
        nullptr));
    if (!atom)
        return XCB_ATOM_NONE;
    return atom->atom;
}

void Sync(xcb_connection_t *connection) {
    Reply<xcb_get_input_focus_reply_t>(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

namespace {

void ChangeEvents(xcb_connection_t *connection, xcb_window_t window, std::uint32_t mask, bool add) {
    const Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    if (!attributes)
        return;
    const std::uint32_t selected =
        add ? attributes->your_event_mask | mask : attributes->your_event_mask & ~mask;
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &selected);
    xcb_flush(connection);
}

} // namespace

void SelectEvents(xcb_connection_t *connection, xcb_window_t window, std::uint32_t mask) {
    ChangeEvents(connection, window, mask, true);
}

void DeselectEvents(xcb_connection_t *connection, xcb_window_t window, std::uint32_t mask) {
    ChangeEvents(connection, window, mask, false);
}
