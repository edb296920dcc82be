// SPDX-License-Identifier: GPL-2.0-or-later
// A small login manager for the tests, on the bus whose address is its
// argument: it owns org.freedesktop.login1, knows one session, hands out
// delay locks on sleep, and on the tests' request asks the session to lock
// or announces sleep. Sleep then waits until every delay lock is released,
// and the call answers whether a window covered the whole screen at that
// moment, so a test learns whether the machine would have slept uncovered.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unistd.h>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

namespace {

constexpr char SessionPath[] = "/org/freedesktop/login1/session/test";
// Sleep goes on without the locks after this, as the real one's limit does.
constexpr int SleepDelayLimitMs = 15000;

// A viewable child of the root that covers the whole screen.
bool ScreenCovered() {
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    bool covered = false;
    if (xcb_connection_has_error(connection) == 0) {
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&screens);
        const xcb_screen_t *screen = screens.data;
        xcb_query_tree_reply_t *tree =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, screen->root), nullptr);
        const int count = tree ? xcb_query_tree_children_length(tree) : 0;
        const xcb_window_t *children = tree ? xcb_query_tree_children(tree) : nullptr;
        for (int i = 0; i < count && !covered; ++i) {
            xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
                connection, xcb_get_window_attributes(connection, children[i]), nullptr);
            xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(
                connection, xcb_get_geometry(connection, children[i]), nullptr);
            covered = attributes && geometry && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                      geometry->x <= 0 && geometry->y <= 0 &&
                      geometry->x + geometry->width >= screen->width_in_pixels &&
                      geometry->y + geometry->height >= screen->height_in_pixels;
            std::free(attributes);
            std::free(geometry);
        }
        std::free(tree);
    }
    xcb_disconnect(connection);
    return covered;
}

class Manager final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
public slots:
    QDBusObjectPath GetSession(const QString &) { return QDBusObjectPath(SessionPath); }
    QDBusObjectPath GetSessionByPID(uint) { return QDBusObjectPath(SessionPath); }

    QDBusUnixFileDescriptor Inhibit(const QString &what, const QString &, const QString &,
                                    const QString &mode) {
        if (what != "sleep" || mode != "delay") {
            sendErrorReply(QDBusError::NotSupported, "only delay locks on sleep");
            return {};
        }
        int ends[2];
        if (pipe(ends) != 0) {
            sendErrorReply(QDBusError::Failed, "no pipe");
            return {};
        }
        // The lock lasts while the holder keeps the writing end open.
        QDBusUnixFileDescriptor handed(ends[1]);
        close(ends[1]);
        auto *lock = new QSocketNotifier(ends[0], QSocketNotifier::Read, this);
        connect(lock, &QSocketNotifier::activated, this, [this, lock] {
            char ignored;
            if (read(static_cast<int>(lock->socket()), &ignored, 1) <= 0)
                Released(lock);
        });
        FLocks.push_back(lock);
        return handed;
    }

signals:
    void PrepareForSleep(bool start);

private:
    void Released(QSocketNotifier *lock) {
        lock->setEnabled(false);
        close(static_cast<int>(lock->socket()));
        std::erase(FLocks, lock);
        lock->deleteLater();
        emit LocksChanged();
    }

public:
    bool LocksHeld() const { return !FLocks.empty(); }

signals:
    void LocksChanged();

private:
    std::vector<QSocketNotifier *> FLocks;
};

class Session final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")

signals:
    void Lock();
};

// What the tests call: not part of any real login manager.
class TestControl final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tumblewick.TestLoginManager")

public:
    TestControl(QDBusConnection bus, Manager &manager, Session &session)
        : FBus(std::move(bus)), FManager(manager), FSession(session) {
        FLimit.setSingleShot(true);
        connect(&FLimit, &QTimer::timeout, this, [this] { Answer(); });
        connect(&FManager, &Manager::LocksChanged, this, [this] {
            if (!FManager.LocksHeld())
                Answer();
        });
    }

public slots:
    void RequestLock() { emit FSession.Lock(); }

    // Answers, once sleep would go on, whether the screen was covered then.
    bool Suspend() {
        setDelayedReply(true);
        FPendingSleep = message();
        emit FManager.PrepareForSleep(true);
        FLimit.start(SleepDelayLimitMs);
        if (!FManager.LocksHeld())
            Answer();
        return false;
    }

private:
    void Answer() {
        if (!FPendingSleep)
            return;
        FLimit.stop();
        const QDBusMessage call = *std::exchange(FPendingSleep, std::nullopt);
        FBus.send(call.createReply(ScreenCovered()));
        emit FManager.PrepareForSleep(false);
    }

    QDBusConnection FBus;
    Manager &FManager;
    Session &FSession;
    QTimer FLimit;
    std::optional<QDBusMessage> FPendingSleep;
};

} // namespace

int main(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: test-login-manager BUS-ADDRESS\n");
        return 1;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromUtf8(argv[1]), "system");
    Manager manager;
    Session session;
    TestControl control(bus, manager, session);
    const auto exports = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals;
    if (!bus.isConnected() || !bus.registerObject("/org/freedesktop/login1", &manager, exports) ||
        !bus.registerObject("/org/tumblewick/TestLoginManager", &control, exports) ||
        !bus.registerObject(SessionPath, &session, exports) ||
        !bus.registerService("org.freedesktop.login1")) {
        std::fprintf(stderr, "test-login-manager: cannot serve on %s\n", argv[1]);
        return 1;
    }
    return application.exec();
}

#include "TestLoginManager.moc"
