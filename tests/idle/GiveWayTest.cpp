// SPDX-License-Identifier: GPL-2.0-or-later
// One screen saver per session: the launcher gives way while another saver
// runs (an owner of a desktop saver's bus name, or an XScreenSaver daemon
// on the display), leaves the X server's saver settings as it found them,
// and takes over when the other leaves. It sets the server's timeout only
// while it has a saver to start on idle.
#include "tests/idle/IdleFixture.h"
#include "tests/support/Poll.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

// A timeout that no test stores, as a desktop or its user might set it.
constexpr int DesktopsTimeout = 1234;
// Short, so that the server's saver turns on while the launcher gives way.
constexpr int ShortTimeout = 1;
constexpr char GivingWayStatus[] = "giving way to: ";

std::size_t Occurrences(const std::string &text, const std::string &part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class GiveWayTest : public IdleTest {
protected:
    void SetServerTimeout(int seconds) {
        const ProgramResult set = RunProgram("/usr/bin/xset", {"s", std::to_string(seconds)});
        ASSERT_TRUE(WIFEXITED(set.status) && WEXITSTATUS(set.status) == 0) << set.err;
    }
    bool WaitForServerTimeout(int seconds) {
        return PollUntil([&] { return FDesk.SaverTimeout() == seconds; }, SaverLimit);
    }

    // While the other saver runs: status, no saver despite the server's
    // saver turning on, the server's timeout as found, --activate refused.
    void ExpectGivingWayTo(const std::string &other) {
        EXPECT_TRUE(WaitForStatus(GivingWayStatus + other, true)) << Status().value_or("");
        EXPECT_TRUE(NoSaverFor(HoldOffPeriod));
        EXPECT_EQ(FDesk.SaverTimeout(), ShortTimeout);
        const ProgramResult activate = Idle({"--activate"});
        EXPECT_EQ(WEXITSTATUS(activate.status), 1);
        EXPECT_NE(activate.err.find("gives way"), std::string::npos) << activate.err;
    }

    // Once the other has left: the launcher's timeout, the common bus
    // interface served by the launcher, and a saver on idle.
    void ExpectTakingOver() {
        const auto left = std::chrono::steady_clock::now();
        EXPECT_TRUE(WaitForServerTimeout(TestTimeOut)) << FDesk.SaverTimeout();
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - left);
        RecordProperty("take_over_ms", std::to_string(took.count()));
        EXPECT_TRUE(WaitForStatus(GivingWayStatus, false));
        const QString address = QString::fromStdString(FSessionBus.Address());
        QDBusConnection watcher = QDBusConnection::connectToBus(address, address + "watcher");
        EXPECT_TRUE(PollUntil(
            [&] {
                return watcher.interface()
                    ->isServiceRegistered("org.freedesktop.ScreenSaver")
                    .value();
            },
            SaverLimit));
        EXPECT_TRUE(WaitForSaver());
        const std::string said = FLauncher->Kill().err;
        EXPECT_EQ(Occurrences(said, "gives way"), 1u) << said;
        EXPECT_EQ(Occurrences(said, "takes over"), 1u) << said;
    }
};

class BusNameTest : public GiveWayTest, public testing::WithParamInterface<const char *> {};

TEST_P(BusNameTest, AnotherOwnerKeepsTheLauncherOffUntilItLeaves) {
    const QString name = GetParam();
    const QString address = QString::fromStdString(FSessionBus.Address());
    QDBusConnection other = QDBusConnection::connectToBus(address, address + "other");
    ASSERT_TRUE(other.registerService(name));
    ASSERT_NO_FATAL_FAILURE(SetServerTimeout(ShortTimeout));
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    ExpectGivingWayTo(GetParam());

    ASSERT_TRUE(other.unregisterService(name));
    ExpectTakingOver();
}

INSTANTIATE_TEST_SUITE_P(Names, BusNameTest,
                         testing::Values("org.freedesktop.ScreenSaver", "org.mate.ScreenSaver"),
                         [](const testing::TestParamInfo<const char *> &param) {
                             std::string name = param.param;
                             std::erase(name, '.');
                             return name;
                         });

TEST_F(GiveWayTest, AnXScreenSaverDaemonKeepsTheLauncherOffUntilItLeaves) {
    // The mark the daemon puts on its own window, holding its version.
    const xcb_window_t daemon = FDesk.CreateWindow(FDesk.Root(), 0, 0, 1, 1);
    FDesk.SetText(daemon, "_SCREENSAVER_VERSION", "6.06");
    ASSERT_NO_FATAL_FAILURE(SetServerTimeout(ShortTimeout));
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    ExpectGivingWayTo("XScreenSaver");

    FDesk.Destroy(daemon);
    ExpectTakingOver();
}

struct NoIdleStart {
    const char *name;
    const char *text;
};

TEST_F(GiveWayTest, WithoutASaverToStartOnIdleTheServersTimeoutStaysAsSet) {
    for (const NoIdleStart &setting :
         {NoIdleStart{"SCRNSAVE.EXE", ""}, NoIdleStart{"ScreenSaveActive", "0"}}) {
        SCOPED_TRACE(setting.name);
        StoreDesktop(setting.name, setting.text);
        ASSERT_NO_FATAL_FAILURE(SetServerTimeout(DesktopsTimeout));
        ASSERT_NO_FATAL_FAILURE(StartLauncher());
        EXPECT_TRUE(NoSaverFor(std::chrono::seconds(1)));
        EXPECT_EQ(FDesk.SaverTimeout(), DesktopsTimeout);
        FLauncher.reset();
        StoreDesktop("SCRNSAVE.EXE", "C:\\WINDOWS\\SYSTEM\\TUMBLEWICK.SCR");
        StoreDesktop("ScreenSaveActive", "1");
    }
}

TEST_F(GiveWayTest, TurnedOffTheLauncherGivesBackTheTimeoutItFound) {
    ASSERT_NO_FATAL_FAILURE(SetServerTimeout(DesktopsTimeout));
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    EXPECT_TRUE(WaitForServerTimeout(TestTimeOut));
    // As the Screen Saver page turns the saver off and on again.
    StoreDesktop("ScreenSaveActive", "0");
    EXPECT_TRUE(WaitForServerTimeout(DesktopsTimeout)) << FDesk.SaverTimeout();
    StoreDesktop("ScreenSaveActive", "1");
    EXPECT_TRUE(WaitForServerTimeout(TestTimeOut)) << FDesk.SaverTimeout();
}

class LauncherEndsTest : public GiveWayTest, public testing::WithParamInterface<bool> {};

// Ended by its own command or by the service manager (SIGTERM).
TEST_P(LauncherEndsTest, EndedTheLauncherGivesBackTheTimeoutItFound) {
    ASSERT_NO_FATAL_FAILURE(SetServerTimeout(DesktopsTimeout));
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    EXPECT_TRUE(WaitForServerTimeout(TestTimeOut));
    if (GetParam()) {
        FLauncher->Terminate();
    } else {
        const ProgramResult exit = Idle({"--exit"});
        EXPECT_EQ(WEXITSTATUS(exit.status), 0) << exit.err;
    }
    const auto ended = FLauncher->WaitForEnd(SaverLimit);
    ASSERT_TRUE(ended);
    // Still ended by the signal, as whoever sent it expects.
    if (GetParam()) {
        EXPECT_TRUE(WIFSIGNALED(ended->status) && WTERMSIG(ended->status) == SIGTERM)
            << ended->status;
    }
    EXPECT_EQ(FDesk.SaverTimeout(), DesktopsTimeout);
}

INSTANTIATE_TEST_SUITE_P(Ends, LauncherEndsTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &param) {
                             return param.param ? "Sigterm" : "ExitCommand";
                         });

} // namespace
