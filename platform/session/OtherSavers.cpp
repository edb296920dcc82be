// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/session/OtherSavers.h"

#include "platform/windows/Display.h"
#include "platform/x11/Server.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QTimer>
#include <map>
#include <vector>

namespace {

// The names the desktops' savers own on the session bus: the common one,
// then MATE's, Cinnamon's and GNOME's.
constexpr const char *SaverNames[] = {"org.freedesktop.ScreenSaver", "org.mate.ScreenSaver",
                                      "org.cinnamon.ScreenSaver", "org.gnome.ScreenSaver"};
constexpr char XScreenSaverName[] = "XScreenSaver";
// The property the daemon puts on its own top-level window, holding its version.
constexpr char DaemonMark[] = "_SCREENSAVER_VERSION";
constexpr int DaemonLookPeriodMs = 1000;

// A window directly inside the root carries the daemon's mark. The
// requests go out together and cost one round trip.
bool DaemonOnDisplay() {
    bool found = false;
    WithConnection([&](xcb_connection_t *connection, xcb_window_t root) {
        const xcb_atom_t mark = InternAtom(connection, DaemonMark, true);
        // When the server knows no such atom, no window can carry the mark, and the window tree
        // need not be read.
        if (mark == XCB_ATOM_NONE)
            return;
        const Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
        if (!tree)
            return;
        const xcb_window_t *children = xcb_query_tree_children(tree.get());
        const int count = xcb_query_tree_children_length(tree.get());
        std::vector<xcb_get_property_cookie_t> cookies;
        cookies.reserve(static_cast<std::size_t>(count));
        // The property is asked for with length 0: the reply then tells its type without carrying
        // its value, which is all the test below needs.
        for (int i = 0; i < count; ++i)
            cookies.push_back(
                xcb_get_property(connection, 0, children[i], mark, XCB_ATOM_STRING, 0, 0));
        // Each reply is fetched even after a match, since xcb would keep an unfetched one in the
        // connection's memory. A window destroyed meanwhile gives a null reply and an absent
        // property has the type None; neither counts.
        for (const xcb_get_property_cookie_t cookie : cookies) {
            const Reply<xcb_get_property_reply_t> property(
                xcb_get_property_reply(connection, cookie, nullptr));
            found = found || (property && property->type == XCB_ATOM_STRING);
        }
    });
    return found;
}

// Joins two sources, the owners of the bus names, which are signalled, and the daemon's mark,
// which is polled. Both only update their field and then call Look, which decides whether the
// answer has changed.
class OtherSaverWatch final : public QObject {
public:
    explicit OtherSaverWatch(std::function<void(const std::string &)> changed)
        : FChanged(std::move(changed)) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        // Without a session bus FOwners stays empty and the display alone gives the answer.
        if (bus.isConnected()) {
            FOwnName = bus.baseService();
            auto *watcher = new QDBusServiceWatcher(this);
            watcher->setConnection(bus);
            watcher->setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
            for (const char *name : SaverNames) {
                watcher->addWatchedService(name);
                // A name that nobody owns gives an error reply, whose value is an empty string;
                // Find passes over such entries.
                FOwners[name] = bus.interface()->serviceOwner(name).value();
            }
            connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                    [this](const QString &name, const QString &, const QString &owner) {
                        // The new owner is empty when the name was given up.
                        FOwners[name] = owner;
                        Look();
                    });
        }
        FDaemon = DaemonOnDisplay();
        // Set before any Look, so the saver present at the start is answered through Other() and
        // not through FChanged.
        FOther = Find();
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            FDaemon = DaemonOnDisplay();
            Look();
        });
        timer->start(DaemonLookPeriodMs);
    }

    const std::string &Other() const { return FOther; }

private:
    // The order of SaverNames decides between several savers, and the daemon comes last: with
    // org.mate.ScreenSaver owned and the daemon running the answer is the MATE name, and it
    // becomes "XScreenSaver" once that name is given up. A name owned by this very connection does
    // not count.
    std::string Find() const {
        for (const char *name : SaverNames) {
            const auto owner = FOwners.find(name);
            if (owner != FOwners.end() && !owner->second.isEmpty() && owner->second != FOwnName)
                return name;
        }
        return FDaemon ? XScreenSaverName : "";
    }

    void Look() {
        std::string other = Find();
        // A saver that comes or goes behind one of higher rank leaves the answer as it was and is
        // not reported.
        if (other == FOther)
            return;
        FOther = std::move(other);
        FChanged(FOther);
    }

    std::function<void(const std::string &)> FChanged;
    QString FOwnName;
    // The unique connection name of the owner for each of SaverNames, in the same form as FOwnName
    // so that the two can be compared.
    std::map<QString, QString> FOwners;
    bool FDaemon = false;
    std::string FOther;
};

} // namespace

std::string WatchOtherSavers(std::function<void(const std::string &other)> changed) {
    if (!EnsureApplication())
        return {};
    // Kept until the process ends, as the watch is.
    const auto *watch = new OtherSaverWatch(std::move(changed));
    return watch->Other();
}
