// SPDX-License-Identifier: GPL-2.0-or-later
// A screen that is protected stays covered: a running saver swallows the
// start request, a password-protected saver that is killed comes back at
// once and outlives a launcher that ends, and the login manager's lock
// request and coming sleep bring the saver up, sleep waiting until it is.
#include "tests/idle/IdleFixture.h"
#include "tests/support/Poll.h"
#include "tests/support/SetFlagForms.h"

#include <QDBusConnection>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

namespace {

class ProtectionTest : public IdleTest {
protected:
    // Kills the saver that a lock request brought up and expects it back at once.
    void ExpectKilledSaverBack();
};

TEST_F(ProtectionTest, RunningSaverSwallowsTheStartRequest) {
    // Started as the Screen Saver page's "Preview" starts it, before the wait.
    RunningProgram preview(TUMBLEWICK_EXECUTABLE, {"/s"});
    ASSERT_TRUE(preview.Started());
    const auto saver = WaitForSaver();
    ASSERT_TRUE(saver);
    ASSERT_TRUE(PollUntil([&] { return FDesk.FocusWindow() == *saver; }, SaverLimit));
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    EXPECT_FALSE(PollUntil([&] { return SaverWindows().size() > 1; }, HoldOffPeriod));
    const auto status = Status();
    ASSERT_TRUE(status);
    EXPECT_NE(status->find("active: no"), std::string::npos) << *status;
}

void ProtectionTest::ExpectKilledSaverBack() {
    StoreDesktop("ScreenSaveTimeOut", "600");
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    ASSERT_EQ(WEXITSTATUS(Idle({"--lock"}).status), 0);
    const auto first = WaitForSaver();
    ASSERT_TRUE(first);
    const pid_t process = ProcessOf(*first);
    ASSERT_GT(process, 0);
    ASSERT_EQ(kill(process, SIGKILL), 0);
    const auto second = WaitForSaver(process);
    ASSERT_TRUE(second) << FLauncher->Kill().err;
    EXPECT_NE(ProcessOf(*second), process);
    const ProgramResult launcher = FLauncher->Kill();
    EXPECT_NE(launcher.err.find("the screen saver failed (exit code 137)"), std::string::npos)
        << launcher.err;
}

TEST_F(ProtectionTest, KilledProtectedSaverComesBackAtOnce) {
    StorePasswordProtected(true);
    ExpectKilledSaverBack();
}

// Another program cannot take the lock's restart away: neither another
// saver that turns up on the bus during the lock, nor an end request while
// a crashed saver's restart waits.
TEST_F(ProtectionTest, ASaverThatTurnsUpDuringTheLockDoesNotStopItsRestart) {
    StorePasswordProtected(true);
    StoreDesktop("ScreenSaveTimeOut", "600");
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    ASSERT_EQ(WEXITSTATUS(Idle({"--lock"}).status), 0);
    const auto first = WaitForSaver();
    ASSERT_TRUE(first);
    const QString address = QString::fromStdString(FSessionBus.Address());
    QDBusConnection other = QDBusConnection::connectToBus(address, address + "other");
    ASSERT_TRUE(other.registerService("org.mate.ScreenSaver"));
    ASSERT_TRUE(WaitForStatus("giving way to: ", true)) << Status().value_or("");
    const pid_t process = ProcessOf(*first);
    ASSERT_GT(process, 0);
    ASSERT_EQ(kill(process, SIGKILL), 0);
    EXPECT_TRUE(WaitForSaver(process)) << FLauncher->Kill().err;
}

TEST_F(ProtectionTest, AnEndRequestWhileTheRestartWaitsIsRefused) {
    StorePasswordProtected(true);
    StoreDesktop("ScreenSaveTimeOut", "600");
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    ASSERT_EQ(WEXITSTATUS(Idle({"--lock"}).status), 0);
    // Quick failures beyond those answered at once make the next start wait.
    pid_t process = 0;
    for (int crash = 0; crash <= 3; ++crash) {
        const auto saver = WaitForSaver(process);
        ASSERT_TRUE(saver) << FLauncher->Kill().err;
        process = ProcessOf(*saver);
        ASSERT_GT(process, 0);
        ASSERT_EQ(kill(process, SIGKILL), 0);
    }
    // The launcher has seen the last end, and its restart waits.
    ASSERT_TRUE(WaitForNoSaver());
    EXPECT_EQ(WEXITSTATUS(Idle({"--exit"}).status), 1);
    EXPECT_TRUE(WaitForSaver(process)) << FLauncher->Kill().err;
    EXPECT_TRUE(FLauncher->Running());
}

class SetFlagProtectionTest : public ProtectionTest,
                              public ::testing::WithParamInterface<SetFlagForm> {};

// The launcher reads the flag as the saver does: a lock is possible and a
// killed saver comes back.
TEST_P(SetFlagProtectionTest, AFlagOfAnyOtherFormProtects) {
    Store(DesktopKeyPath, "ScreenSaveUsePassword", GetParam().type, GetParam().data);
    ExpectKilledSaverBack();
}

INSTANTIATE_TEST_SUITE_P(Forms, SetFlagProtectionTest, ::testing::ValuesIn(SetFlagForms),
                         [](const auto &form) { return std::string(form.param.label); });

// The prompt's caption (PASSWORD.CPL).
constexpr char PromptTitle[] = "Screen Saver";

// Ends a saver that no longer belongs to the launcher, when the test ends.
struct SaverReaper {
    pid_t Saver = 0;
    ~SaverReaper() {
        if (Saver > 0)
            kill(-Saver, SIGKILL);
    }
};

class LauncherEndTest : public ProtectionTest, public ::testing::WithParamInterface<int> {};

TEST_P(LauncherEndTest, ProtectedSaverStaysAndStillAsksForThePassword) {
    StorePasswordProtected(true);
    StoreDesktop("ScreenSaveTimeOut", "600");
    // A stored password that cannot be read: the prompt shows and refuses
    // every entry, so no test input can end the saver.
    StoreDesktop("ScreenSave_Data", "not a password hash");
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    ASSERT_EQ(WEXITSTATUS(Idle({"--lock"}).status), 0);
    const auto saver = WaitForSaver();
    ASSERT_TRUE(saver);
    SaverReaper reaper{ProcessOf(*saver)};
    ASSERT_GT(reaper.Saver, 0);

    ASSERT_EQ(kill(FLauncher->Process(), GetParam()), 0);
    const auto ended = FLauncher->WaitForEnd(SaverLimit);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(WIFSIGNALED(ended->status) && WTERMSIG(ended->status) == GetParam()) << ended->err;
    // Polling until the period is over: true only if the saver went.
    EXPECT_FALSE(PollUntil([&] { return SaverWindows().empty(); }, HoldOffPeriod));
    ASSERT_EQ(SaverWindows(), std::vector<xcb_window_t>{*saver});

    // A launcher started again starts no second saver over it.
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    EXPECT_EQ(WEXITSTATUS(Idle({"--lock"}).status), 0);
    EXPECT_FALSE(PollUntil([&] { return SaverWindows().size() > 1; }, HoldOffPeriod));

    FDesk.TapKey(' ');
    EXPECT_TRUE(PollUntil([&] { return FDesk.FindTopLevel(PromptTitle).has_value(); }, SaverLimit));
    EXPECT_EQ(SaverWindows(), std::vector<xcb_window_t>{*saver});
}

INSTANTIATE_TEST_SUITE_P(Signals, LauncherEndTest, ::testing::Values(SIGKILL, SIGTERM),
                         [](const auto &row) { return std::string(sigabbrev_np(row.param)); });

TEST_F(ProtectionTest, LoginManagersLockRequestStartsTheSaver) {
    StorePasswordProtected(true);
    StoreDesktop("ScreenSaveTimeOut", "600");
    ASSERT_NO_FATAL_FAILURE(StartLoginManager());
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    ASSERT_TRUE(CallLoginManager("RequestLock"));
    EXPECT_TRUE(WaitForSaver());
}

TEST_F(ProtectionTest, SleepWaitsUntilTheSaverIsUp) {
    StorePasswordProtected(true);
    StoreDesktop("ScreenSaveTimeOut", "600");
    ASSERT_NO_FATAL_FAILURE(StartLoginManager());
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    const auto covered = CallLoginManager("Suspend");
    ASSERT_TRUE(covered);
    EXPECT_TRUE(*covered);
    // After waking, the next sleep is held back again, and finds the saver up.
    const auto again = CallLoginManager("Suspend");
    ASSERT_TRUE(again);
    EXPECT_TRUE(*again);
    EXPECT_EQ(SaverWindows().size(), 1u);
}

TEST_F(ProtectionTest, SleepWithoutThePasswordIsNotHeldBack) {
    StoreDesktop("ScreenSaveTimeOut", "600");
    ASSERT_NO_FATAL_FAILURE(StartLoginManager());
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    const auto covered = CallLoginManager("Suspend");
    ASSERT_TRUE(covered) << FLoginManager->Kill().err;
    EXPECT_FALSE(*covered);
    EXPECT_TRUE(SaverWindows().empty());
}

} // namespace
