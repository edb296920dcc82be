// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/session/LoginManager.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <unistd.h>

namespace {

// Deals with the login manager in two independent ways. WatchLoginManager looks up this session's
// object path and then routes two bus signals into a LoginSignals object, whose slots call the
// functions in the notices. HoldSleep and ReleaseSleep share one descriptor, SleepLock, and sleep
// is delayed while it is open. Releasing closes it, so a program that wants the delay at the next
// sleep too has to call HoldSleep again.
constexpr char Service[] = "org.freedesktop.login1";
constexpr char ManagerPath[] = "/org/freedesktop/login1";
constexpr char ManagerInterface[] = "org.freedesktop.login1.Manager";
constexpr char SessionInterface[] = "org.freedesktop.login1.Session";
// Calls at start-up and before sleep must not hang the launcher.
constexpr int CallTimeoutMs = 3000;

class LoginSignals final : public QObject {
    Q_OBJECT

public:
    explicit LoginSignals(LoginNotices notices) : FNotices(std::move(notices)) {}

public slots:
    void OnLock() { FNotices.LockRequested(); }
    // One signal reports both ends of a sleep: true before it, false after waking. The functions
    // are called unchecked, so they all have to be set; an empty std::function throws when called.
    void OnPrepareForSleep(bool coming) {
        if (coming)
            FNotices.SleepComing();
        else
            FNotices.WokeUp();
    }

private:
    LoginNotices FNotices;
};

// -1 means that no lock is held. 0 is a valid descriptor, hence the tests for >= 0.
int SleepLock = -1;

// Blocks the calling thread. A timeout comes back as an error message, so callers test for
// ReplyMessage before they read arguments.
QDBusMessage Call(const QDBusMessage &message) {
    return QDBusConnection::systemBus().call(message, QDBus::Block, CallTimeoutMs);
}

// This session's object: the one XDG_SESSION_ID names, else the one of
// this process, else the login manager's choice for the user ("auto").
QString SessionPath() {
    const QByteArray named = qgetenv("XDG_SESSION_ID");
    QDBusMessage reply;
    // With a name set, this query is skipped and reply stays invalid, which leads into GetSession
    // below. With "3" in the variable only GetSession("3") is asked; without it, GetSessionByPID
    // comes first and GetSession("auto") follows if that fails.
    if (named.isEmpty()) {
        reply = Call(QDBusMessage::createMethodCall(Service, ManagerPath, ManagerInterface,
                                                    "GetSessionByPID")
                     << static_cast<uint>(getpid()));
    }
    if (reply.type() != QDBusMessage::ReplyMessage) {
        const QString id = named.isEmpty() ? QStringLiteral("auto") : QString::fromUtf8(named);
        reply = Call(
            QDBusMessage::createMethodCall(Service, ManagerPath, ManagerInterface, "GetSession")
            << id);
    }
    // A named session that the login manager does not know ends here with an empty path; "auto" is
    // not tried for it.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return qvariant_cast<QDBusObjectPath>(reply.arguments().first()).path();
}

} // namespace

bool WatchLoginManager(LoginNotices notices) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(Service).value())
        return false;
    const QString session = SessionPath();
    if (session.isEmpty())
        return false;
    // Kept until the process ends.
    auto *receiver = new LoginSignals(std::move(notices));
    // Lock is taken from this session's object alone, so locking another session does not reach
    // us. Sleep concerns the whole machine and is announced by the manager object.
    bus.connect(Service, session, SessionInterface, "Lock", receiver, SLOT(OnLock()));
    bus.connect(Service, ManagerPath, ManagerInterface, "PrepareForSleep", receiver,
                SLOT(OnPrepareForSleep(bool)));
    return true;
}

bool HoldSleep() {
    if (SleepLock >= 0)
        return true;
    const QDBusMessage reply =
        Call(QDBusMessage::createMethodCall(Service, ManagerPath, ManagerInterface, "Inhibit")
             << QStringLiteral("sleep") << QStringLiteral("Screen saver")
             << QStringLiteral("Covering the screen before the machine sleeps")
             << QStringLiteral("delay"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    // This object closes its own descriptor when it goes out of scope, which is why a duplicate
    // has to be kept.
    const auto descriptor = qvariant_cast<QDBusUnixFileDescriptor>(reply.arguments().first());
    if (!descriptor.isValid())
        return false;
    // The lock lasts while a copy of the descriptor stays open.
    SleepLock = ::dup(descriptor.fileDescriptor());
    return SleepLock >= 0;
}

void ReleaseSleep() {
    if (SleepLock >= 0)
        ::close(SleepLock);
    SleepLock = -1;
}

#include "LoginManager.moc"
