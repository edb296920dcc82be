// SPDX-License-Identifier: GPL-2.0-or-later
// What holds off screen savers on X11 and on the session bus holds off
// ours: a client suspending the server's timer, `xset s off`, and an
// inhibition over D-Bus, which ends when it is released or its holder
// leaves the bus.
#include "tests/idle/IdleFixture.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <gtest/gtest.h>
#include <xcb/screensaver.h>

namespace {

constexpr char ScreenSaverService[] = "org.freedesktop.ScreenSaver";

QDBusMessage ScreenSaverCall(const char *method, const QVariantList &arguments = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        ScreenSaverService, "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", method);
    call.setArguments(arguments);
    return call;
}

class HoldOffTest : public IdleTest {
protected:
    // A program on the session bus, with a connection of its own.
    QDBusConnection Client(const char *name) {
        return QDBusConnection::connectToBus(QString::fromStdString(FSessionBus.Address()),
                                             QString::fromStdString(FSessionBus.Address()) + name);
    }
    std::optional<uint> Inhibit(QDBusConnection &bus) {
        const QDBusMessage reply = bus.call(ScreenSaverCall(
            "Inhibit", {QStringLiteral("test-player"), QStringLiteral("playing a film")}));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return std::nullopt;
        return reply.arguments().first().toUInt();
    }
};

TEST_F(HoldOffTest, SuspendingTheServersTimerHoldsTheSaverOff) {
    xcb_connection_t *player = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(player), 0);
    xcb_screensaver_suspend(player, 1);
    xcb_flush(player);
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    EXPECT_TRUE(NoSaverFor(HoldOffPeriod));
    xcb_screensaver_suspend(player, 0);
    xcb_flush(player);
    EXPECT_TRUE(WaitForSaver());
    xcb_disconnect(player);
}

TEST_F(HoldOffTest, ServerSaverSwitchedOffHoldsTheSaverOff) {
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    const ProgramResult off = RunProgram("/usr/bin/xset", {"s", "off"});
    ASSERT_TRUE(WIFEXITED(off.status) && WEXITSTATUS(off.status) == 0) << off.err;
    EXPECT_TRUE(NoSaverFor(HoldOffPeriod));
    RunProgram("/usr/bin/xset", {"s", std::to_string(TestTimeOut)});
    EXPECT_TRUE(WaitForSaver());
}

TEST_F(HoldOffTest, InhibitionHoldsTheSaverOffUntilReleased) {
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    QDBusConnection player = Client("player");
    const auto cookie = Inhibit(player);
    ASSERT_TRUE(cookie);
    EXPECT_TRUE(NoSaverFor(HoldOffPeriod));
    const auto status = Status();
    ASSERT_TRUE(status);
    EXPECT_NE(status->find("inhibited by: test-player (" + player.baseService().toStdString() +
                           "): playing a film"),
              std::string::npos)
        << *status;
    // Only the holder hands its cookie back.
    QDBusConnection other = Client("other");
    other.call(ScreenSaverCall("UnInhibit", {*cookie}));
    ASSERT_TRUE(WaitForStatus("test-player", true));
    player.call(ScreenSaverCall("UnInhibit", {*cookie}));
    EXPECT_TRUE(WaitForSaver());
}

TEST_F(HoldOffTest, InhibitionEndsWhenItsHolderLeavesTheBus) {
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    {
        QDBusConnection player = Client("player");
        ASSERT_TRUE(Inhibit(player));
    }
    ASSERT_TRUE(WaitForStatus("test-player", true));
    // The connection closes once no object refers to it any more.
    QDBusConnection::disconnectFromBus(QString::fromStdString(FSessionBus.Address()) + "player");
    EXPECT_TRUE(WaitForStatus("inhibited: no", true));
    EXPECT_TRUE(WaitForSaver());
}

TEST_F(HoldOffTest, BusCallsStartTheSaverAndReportIt) {
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    QDBusConnection desk = Client("desk");
    EXPECT_FALSE(desk.call(ScreenSaverCall("GetActive")).arguments().value(0).toBool());
    const QDBusMessage idle = desk.call(ScreenSaverCall("GetSessionIdleTime"));
    EXPECT_EQ(idle.type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(desk.call(ScreenSaverCall("SetActive", {true})).arguments().value(0).toBool());
    ASSERT_TRUE(WaitForSaver());
    EXPECT_TRUE(desk.call(ScreenSaverCall("GetActive")).arguments().value(0).toBool());
    // The same interface at the shorter path that some callers use.
    const QDBusMessage shortPath = desk.call(QDBusMessage::createMethodCall(
        ScreenSaverService, "/ScreenSaver", "org.freedesktop.ScreenSaver", "GetActive"));
    EXPECT_TRUE(shortPath.arguments().value(0).toBool());
    EXPECT_TRUE(desk.call(ScreenSaverCall("SetActive", {false})).arguments().value(0).toBool());
    EXPECT_TRUE(WaitForNoSaver());
}

} // namespace
