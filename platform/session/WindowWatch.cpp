// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/session/WindowWatch.h"

#include "platform/windows/Display.h"
#include "platform/windows/Properties.h"
#include "platform/x11/Server.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

namespace {

// Waits for a window to be mapped that belongs to a given process or covers the screen, then calls
// back once. WatchForWindowOf stores the process and callback in the one shared filter and selects
// map notices on the root window. The filter queues a check for each notice, and the first match
// ends the watch before the callback runs. An empty FUp means that no watch runs.
class MapEvents final : public QAbstractNativeEventFilter {
public:
    void Watch(DWORD process, std::function<void()> up) {
        FProcess = process;
        FUp = std::move(up);
    }
    // Checks already queued find FUp empty and do nothing.
    void Stop() { FUp = nullptr; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override {
        if (eventType != "xcb_generic_event_t" || !FUp)
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if (EventType(*event) != XCB_MAP_NOTIFY)
            return false;
        const auto &mapped = *reinterpret_cast<const xcb_map_notify_event_t *>(event);
        // The window the notice was selected on: the root for a top-level window. Notices reported
        // on another window are dropped by the comparison with the root.
        const xcb_window_t root = mapped.event;
        // The ids are copied out because the event's memory need not last until the queued check
        // runs.
        const xcb_window_t window = mapped.window;
        // Looked at later, outside Qt's reading of X events.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, root, window] {
                // Tested again because the watch may have ended since queuing. If it was replaced,
                // the check uses the process watched now.
                if (FUp && IsTheProgramsWindow(root, window)) {
                    // Taken out first: up may start a new watch.
                    auto up = std::exchange(FUp, nullptr);
                    StopWindowWatch();
                    up();
                }
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    bool IsTheProgramsWindow(xcb_window_t root, xcb_window_t window) const {
        bool found = false;
        WithConnection([&](xcb_connection_t *connection, xcb_window_t ourRoot) {
            if (root != ourRoot)
                return;
            const auto owner = ReadCardinal(connection, window, "_NET_WM_PID");
            if (owner && *owner == FProcess) {
                found = true;
                return;
            }
            const auto screen = WindowGeometry(connection, root);
            const auto geometry = WindowGeometry(connection, window);
            // On a 1920x1080 screen a window at -10,-10 of 1940x1100 covers it, reaching 1930 and
            // 1090; one at 0,30 does not, since its top edge lies below 0. A window already gone
            // has no geometry and does not match.
            found = screen && geometry && geometry->x <= 0 && geometry->y <= 0 &&
                    geometry->x + geometry->width >= screen->width &&
                    geometry->y + geometry->height >= screen->height;
        });
        return found;
    }

    DWORD FProcess = 0;
    std::function<void()> FUp;
};

MapEvents &Filter() {
    static MapEvents filter;
    return filter;
}

} // namespace

bool WatchForWindowOf(DWORD process, std::function<void()> up) {
    if (!EnsureApplication())
        return false;
    static bool installed = false;
    if (!installed) {
        QCoreApplication::instance()->installNativeEventFilter(&Filter());
        installed = true;
    }
    // Stored before the events are selected, so that the first notice already finds its callback.
    Filter().Watch(process, std::move(up));
    // Mapping anywhere on the desktop is reported only while a watch runs,
    // so that waiting costs nothing.
    return WithConnection([](xcb_connection_t *connection, xcb_window_t root) {
        SelectEvents(connection, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    });
}

void StopWindowWatch() {
    Filter().Stop();
    WithConnection([](xcb_connection_t *connection, xcb_window_t root) {
        DeselectEvents(connection, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    });
}
