// SPDX-License-Identifier: GPL-2.0-or-later
// The saver starts when the X server's own timer says the desktop is idle,
// input ends it and arms the timer again, and the hive's settings decide
// whether and when, changed while the launcher runs.
#include "tests/idle/IdleFixture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST_F(IdleTest, IdleStartsTheSaverAndInputEndsItAndArmsTheTimerAgain) {
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    const auto first = WaitForSaver();
    ASSERT_TRUE(first);
    const pid_t firstProcess = ProcessOf(*first);
    EXPECT_NE(firstProcess, 0);
    FDesk.TapKey('a');
    ASSERT_TRUE(WaitForNoSaver());
    const auto second = WaitForSaver(firstProcess);
    ASSERT_TRUE(second);
    EXPECT_EQ(SaverWindows().size(), 1u);
}

TEST_F(IdleTest, InputBeforeTheWaitKeepsTheSaverOff) {
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    // A user who moves the mouse every half second for three waits.
    const auto until = std::chrono::steady_clock::now() + 3 * std::chrono::seconds(TestTimeOut);
    for (std::int16_t step = 0; std::chrono::steady_clock::now() < until; ++step) {
        FDesk.MovePointer(static_cast<std::int16_t>(100 + step % 50), 100);
        ASSERT_TRUE(SaverWindows().empty());
        std::this_thread::sleep_for(500ms);
    }
    EXPECT_TRUE(WaitForSaver());
}

TEST_F(IdleTest, NotActiveKeepsTheSaverOffUntilTheSettingChanges) {
    StoreDesktop("ScreenSaveActive", "0");
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    EXPECT_TRUE(NoSaverFor(HoldOffPeriod));
    const auto status = Status();
    ASSERT_TRUE(status);
    EXPECT_NE(status->find("not started on idle"), std::string::npos) << *status;
    // Changed as the Screen Saver page changes it, without a restart; the
    // next wait after the next input starts the saver.
    StoreDesktop("ScreenSaveActive", "1");
    ASSERT_TRUE(WaitForStatus("not started on idle", false));
    FDesk.TapKey('a');
    EXPECT_TRUE(WaitForSaver());
}

TEST_F(IdleTest, ChangedWaitTakesEffectWithoutARestart) {
    StoreDesktop("ScreenSaveTimeOut", "600");
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    EXPECT_TRUE(NoSaverFor(HoldOffPeriod));
    StoreDesktop("ScreenSaveTimeOut", "1");
    EXPECT_TRUE(WaitForSaver()) << FLauncher->Kill().err;
}

TEST_F(IdleTest, NoSaverChosenStartsNothing) {
    StoreDesktop("SCRNSAVE.EXE", "");
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    EXPECT_TRUE(NoSaverFor(HoldOffPeriod));
    const ProgramResult activate = Idle({"--activate"});
    EXPECT_EQ(WEXITSTATUS(activate.status), 1);
    EXPECT_NE(activate.err.find("no screen saver is chosen"), std::string::npos) << activate.err;
}

} // namespace
