// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/session/ScreenSaverService.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QObject>

namespace {

// Exports one QObject's slots on the session bus and passes each call on to the requests object.
// Callers are known by the unique bus name in the message, and a service watcher reports when one
// leaves, so that its inhibitions can be ended. ServeScreenSaver puts the object in place and then
// takes the name; from then on Served lets AnnounceActiveChanged emit the signal. The requests
// object is held by reference and has to outlive the service.
constexpr char ServiceName[] = "org.freedesktop.ScreenSaver";
constexpr const char *ObjectPaths[] = {"/org/freedesktop/ScreenSaver", "/ScreenSaver"};

// The interface's methods as slots: Qt exports them, with their
// introspection, under the class's D-Bus interface name.
class ScreenSaverObject final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    // The watcher starts with an empty name and gets its callers one by one from Inhibit.
    explicit ScreenSaverObject(ScreenSaverRequests &requests)
        : FRequests(requests), FWatcher(QString(), QDBusConnection::sessionBus(),
                                        QDBusServiceWatcher::WatchForUnregistration) {
        connect(&FWatcher, &QDBusServiceWatcher::serviceUnregistered, this,
                [this](const QString &caller) {
                    // A unique bus name is not given out again, so the watch on it has no further
                    // use.
                    FWatcher.removeWatchedService(caller);
                    FRequests.CallerLeft(caller.toStdString());
                });
    }

public slots:
    uint Inhibit(const QString &application, const QString &reason) {
        const QString caller = message().service();
        // The watch begins before the liveness check below: a caller that leaves earlier is found
        // by the check, one that leaves later by the watcher.
        FWatcher.addWatchedService(caller);
        const std::uint32_t cookie = FRequests.Inhibit(
            caller.toStdString(), application.toStdString(), reason.toStdString());
        // The caller may have left before the watch began.
        if (!connection().interface()->isServiceRegistered(caller).value()) {
            FWatcher.removeWatchedService(caller);
            FRequests.CallerLeft(caller.toStdString());
        }
        return cookie;
    }
    // The watch stays, as the caller may hold other cookies. CallerLeft can therefore come for a
    // caller with no inhibition left.
    void UnInhibit(uint cookie) { FRequests.UnInhibit(message().service().toStdString(), cookie); }
    bool GetActive() { return FRequests.GetActive(); }
    bool SetActive(bool active) { return FRequests.SetActive(active); }
    uint GetActiveTime() { return FRequests.GetActiveTime(); }
    uint GetSessionIdleTime() { return FRequests.GetSessionIdleTime(); }
    void SimulateUserActivity() { FRequests.SimulateUserActivity(); }
    void Lock() { FRequests.Lock(); }

signals:
    void ActiveChanged(bool active);

private:
    ScreenSaverRequests &FRequests;
    QDBusServiceWatcher FWatcher;
};

ScreenSaverObject *Served = nullptr;

} // namespace

ServiceStart ServeScreenSaver(ScreenSaverRequests &requests) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return ServiceStart::NoBus;
    if (bus.interface()->isServiceRegistered(ServiceName).value())
        return ServiceStart::NameTaken;
    // Kept until the process ends, as the name is.
    auto *object = new ScreenSaverObject(requests);
    // The objects go up before the name is taken, so a client that sees the name finds them there.
    for (const char *path : ObjectPaths)
        bus.registerObject(path, object,
                           QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
    // Another process can take the name after the check above; then everything registered here is
    // undone before the object is deleted.
    if (!bus.registerService(ServiceName)) {
        for (const char *path : ObjectPaths)
            bus.unregisterObject(path);
        delete object;
        return ServiceStart::NameTaken;
    }
    Served = object;
    return ServiceStart::Served;
}

void AnnounceActiveChanged(bool active) {
    if (Served)
        emit Served->ActiveChanged(active);
}

#include "ScreenSaverService.moc"
