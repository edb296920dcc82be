// SPDX-License-Identifier: GPL-2.0-or-later
// The launcher's cover beneath the real protected saver, seen as a person at
// the keyboard sees it: a saver that crashes (killed, a bad access, an
// abort, or again and again; ours or the host of a display program) shows
// no pixel of the desktop and lets no key reach it, --status says whether
// the screen is locked, and sleep waits until it is.
#include "tests/idle/IdleFixture.h"
#include "tests/support/Poll.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

namespace {

constexpr std::uint32_t DesktopColour = 0x13579B;
constexpr std::uint16_t ScreenW = 1024;
constexpr std::uint16_t ScreenH = 768;
constexpr std::uint16_t DesktopStrip = 40;
// Typed while the saver goes and comes back, as fast as XTest takes them.
constexpr int BurstKeys = 60;
constexpr int CrashLoopCrashes = 4;
constexpr auto KeysSettle = std::chrono::milliseconds(300);

class LockCoverTest : public IdleTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(IdleTest::SetUp());
        StorePasswordProtected(true);
        StoreDesktop("ScreenSaveTimeOut", "600");
        // A stored password that cannot be read: no key typed here ends
        // the saver.
        StoreDesktop("ScreenSave_Data", "not a password hash");
        // Another program's window under the pointer, with the focus,
        // recording the keys it gets, on a desktop of its colour; it leaves
        // a strip of the desktop free, so it is not taken for a saver.
        FDesk.Paint(FDesk.Root(), DesktopColour);
        FDesktop = FDesk.CreateWindow(FDesk.Root(), 0, 0, ScreenW, ScreenH - DesktopStrip);
        FDesk.Paint(FDesktop, DesktopColour);
        FDesk.Watch(FDesktop, XCB_EVENT_MASK_KEY_PRESS);
        FDesk.MovePointer(ScreenW / 2, ScreenH / 2);
        FDesk.Focus(FDesktop);
    }

    // Locks and waits until the saver holds the screen.
    std::optional<xcb_window_t> Locked() {
        EXPECT_EQ(WEXITSTATUS(Idle({"--lock"}).status), 0);
        const auto saver = WaitForSaver();
        EXPECT_TRUE(saver);
        EXPECT_TRUE(WaitForStatus("locked: yes", true));
        return saver;
    }

    bool DesktopShows() {
        const ScreenPixels screen = FDesk.Grab(0, 0, ScreenW, ScreenH);
        return std::find(screen.Pixels.begin(), screen.Pixels.end(), DesktopColour) !=
               screen.Pixels.end();
    }

    // Types the burst, looking at the screen after each key; the looks
    // that saw the desktop.
    int TypeAndLook() {
        int uncovered = 0;
        for (int key = 0; key < BurstKeys; ++key) {
            FDesk.TapKey('a');
            uncovered += DesktopShows() ? 1 : 0;
        }
        return uncovered;
    }

    int KeysOnTheDesktop() { return FDesk.CountKeyPresses(FDesktop, KeysSettle); }

    xcb_window_t FDesktop = XCB_WINDOW_NONE;
};

class SaverCrashTest : public LockCoverTest, public ::testing::WithParamInterface<int> {};

TEST_P(SaverCrashTest, UncoversNothingAndLetsNoKeyThrough) {
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    ASSERT_TRUE(WaitForStatus("locked: no", true));
    const auto saver = Locked();
    ASSERT_TRUE(saver);
    const pid_t process = ProcessOf(*saver);
    ASSERT_GT(process, 0);
    ASSERT_EQ(kill(process, GetParam()), 0);
    EXPECT_EQ(TypeAndLook(), 0);
    EXPECT_EQ(KeysOnTheDesktop(), 0);
    EXPECT_TRUE(WaitForSaver(process));
    EXPECT_TRUE(WaitForStatus("locked: yes", true));
}

INSTANTIATE_TEST_SUITE_P(Signals, SaverCrashTest, ::testing::Values(SIGKILL, SIGSEGV, SIGABRT),
                         [](const auto &row) { return std::string(sigabbrev_np(row.param)); });

TEST_F(LockCoverTest, CrashLoopUncoversNothingAndLetsNoKeyThrough) {
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    auto saver = Locked();
    ASSERT_TRUE(saver);
    int uncovered = 0;
    for (int crash = 0; crash < CrashLoopCrashes && saver; ++crash) {
        const pid_t process = ProcessOf(*saver);
        ASSERT_EQ(kill(process, SIGKILL), 0);
        uncovered += TypeAndLook();
        saver = WaitForSaver(process);
    }
    EXPECT_EQ(uncovered, 0);
    EXPECT_EQ(KeysOnTheDesktop(), 0);
    EXPECT_TRUE(saver);
}

TEST_F(LockCoverTest, AKilledHostOfADisplayProgramUncoversNothingAndComesBackDrawing) {
    // Chosen as the page stores a display program: by its description.
    setenv("XDG_DATA_DIRS", "/usr/share", 1);
    StoreDesktop("SCRNSAVE.EXE", "/usr/share/xscreensaver/config/popsquares.xml");
    // The program draws: most of the screen is neither black nor the desktop.
    const auto programDraws = [this] {
        return PollUntil(
            [this] {
                const ScreenPixels screen = FDesk.Grab(0, 0, ScreenW, ScreenH);
                return std::count(screen.Pixels.begin(), screen.Pixels.end(), 0u) <
                           static_cast<std::ptrdiff_t>(screen.Pixels.size()) / 2 &&
                       !DesktopShows();
            },
            SaverLimit);
    };
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    const auto saver = Locked();
    ASSERT_TRUE(saver);
    EXPECT_TRUE(programDraws());
    const pid_t host = ProcessOf(*saver);
    ASSERT_GT(host, 0);
    ASSERT_EQ(kill(host, SIGKILL), 0);
    EXPECT_EQ(TypeAndLook(), 0);
    EXPECT_EQ(KeysOnTheDesktop(), 0);
    EXPECT_TRUE(WaitForSaver(host));
    EXPECT_TRUE(WaitForStatus("locked: yes", true));
    // Drawing behind the prompt that the keys typed meanwhile opened.
    EXPECT_TRUE(programDraws());
    unsetenv("XDG_DATA_DIRS");
}

TEST_F(LockCoverTest, SleepWaitsUntilTheScreenIsLocked) {
    ASSERT_NO_FATAL_FAILURE(StartLoginManager());
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    const auto covered = CallLoginManager("Suspend");
    ASSERT_TRUE(covered);
    EXPECT_TRUE(*covered);
    ASSERT_TRUE(WaitForSaver());
    // Taken right after sleep went on: the lock was held by then.
    const auto status = Status();
    ASSERT_TRUE(status);
    EXPECT_NE(status->find("locked: yes"), std::string::npos) << *status;
}

} // namespace
