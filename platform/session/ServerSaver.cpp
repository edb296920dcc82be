// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/session/ServerSaver.h"

#include "platform/windows/Display.h"
#include "platform/x11/Server.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <algorithm>
#include <xcb/screensaver.h>

namespace {

// Passes the X server's screen-saver notices to a callback, and reads, changes and resets the
// server's timer. WatchServerSaver gives the callback to a single static event filter on the
// application and then selects the notices on the root window. The other functions are separate
// exchanges with the server that keep no state here; those that change something end with Sync.
class ServerSaverEvents final : public QAbstractNativeEventFilter {
public:
    void Watch(std::uint8_t firstEvent, std::function<void(bool)> changed) {
        // The server hands out extension event numbers at run time, so the type to match is the
        // extension's first event plus the notify offset: a first event of 90 and an offset of 0
        // give 90.
        FNotifyType = static_cast<std::uint8_t>(firstEvent + XCB_SCREENSAVER_NOTIFY);
        FChanged = std::move(changed);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override {
        if (eventType != "xcb_generic_event_t" || !FChanged)
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if (EventType(*event) != FNotifyType)
            return false;
        const auto *notice = reinterpret_cast<const xcb_screensaver_notify_event_t *>(event);
        if (notice->state == XCB_SCREENSAVER_STATE_ON)
            FChanged(true);
        else if (notice->state == XCB_SCREENSAVER_STATE_OFF)
            FChanged(false);
        // Consumed whatever the state, so a notice of another state, such as cycling, ends here
        // without a call.
        return true;
    }

private:
    std::uint8_t FNotifyType = 0;
    std::function<void(bool)> FChanged;
};

} // namespace

bool WatchServerSaver(std::function<void(bool on)> changed) {
    if (!EnsureApplication())
        return false;
    xcb_connection_t *connection = ApplicationConnection();
    if (!connection)
        return false;
    const xcb_query_extension_reply_t *extension =
        xcb_get_extension_data(connection, &xcb_screensaver_id);
    // The first event number means something only when the extension is present.
    if (!extension || !extension->present)
        return false;
    // Static because the application keeps a pointer to the filter after this call returns. There
    // is one filter, so a later call replaces the earlier callback.
    static ServerSaverEvents filter;
    filter.Watch(extension->first_event, std::move(changed));
    QCoreApplication::instance()->installNativeEventFilter(&filter);
    return WithConnection([&](xcb_connection_t *own, xcb_window_t root) {
        xcb_screensaver_select_input(own, root, XCB_SCREENSAVER_EVENT_NOTIFY_MASK);
        Sync(own);
    });
}

void SetServerSaverTimeout(std::uint32_t seconds) {
    // The protocol's timeout is a signed 16-bit count.
    constexpr std::uint32_t LongestTimeout = 32767;
    WithConnection([&](xcb_connection_t *connection, xcb_window_t) {
        // The limit has to come before the cast: 40000 becomes 32767, where the bare cast would
        // give -25536, and 65535 would turn into -1, which asks the server for its default
        // timeout.
        xcb_set_screen_saver(connection,
                             static_cast<std::int16_t>(std::min(seconds, LongestTimeout)), 0,
                             XCB_BLANKING_NOT_PREFERRED, XCB_EXPOSURES_NOT_ALLOWED);
        Sync(connection);
    });
}

std::optional<ServerSaverSettings> ReadServerSaverSettings() {
    std::optional<ServerSaverSettings> settings;
    WithConnection([&](xcb_connection_t *connection, xcb_window_t) {
        const Reply<xcb_get_screen_saver_reply_t> reply(
            xcb_get_screen_saver_reply(connection, xcb_get_screen_saver(connection), nullptr));
        // Without a reply the result stays empty, which keeps a failed read apart from a real
        // timeout of 0, meaning the saver is off.
        if (reply)
            settings = ServerSaverSettings{static_cast<std::int16_t>(reply->timeout),
                                           static_cast<std::int16_t>(reply->interval),
                                           reply->prefer_blanking, reply->allow_exposures};
    });
    return settings;
}

void WriteServerSaverSettings(const ServerSaverSettings &settings) {
    WithConnection([&](xcb_connection_t *connection, xcb_window_t) {
        // The reply's timeout and interval are unsigned but this request takes them signed; the
        // casts made when reading let the same values go back unchanged.
        xcb_set_screen_saver(connection, settings.Timeout, settings.Interval,
                             settings.PreferBlanking, settings.AllowExposures);
        Sync(connection);
    });
}

std::uint32_t ServerIdleMilliseconds() {
    // Stays 0 when no reply comes, which a caller cannot tell from input at this very moment.
    std::uint32_t idle = 0;
    WithConnection([&](xcb_connection_t *connection, xcb_window_t root) {
        const Reply<xcb_screensaver_query_info_reply_t> info(xcb_screensaver_query_info_reply(
            connection, xcb_screensaver_query_info(connection, root), nullptr));
        if (info)
            idle = info->ms_since_user_input;
    });
    return idle;
}

void ResetServerIdle() {
    WithConnection([](xcb_connection_t *connection, xcb_window_t) {
        xcb_force_screen_saver(connection, XCB_SCREEN_SAVER_RESET);
        Sync(connection);
    });
}
