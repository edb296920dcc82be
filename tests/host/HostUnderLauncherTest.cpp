// SPDX-License-Identifier: GPL-2.0-or-later
// The host of a display program as the launcher's chosen saver, protected
// and locked: killed (and so its program with it), it uncovers nothing and
// lets no key through the launcher's cover, and the launcher starts it
// again with its program drawing.
#include "tests/idle/IdleFixture.h"
#include "tests/support/Poll.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

namespace {

constexpr std::uint32_t DesktopColour = 0x13579B;
constexpr std::uint16_t ScreenW = 1024;
constexpr std::uint16_t ScreenH = 768;
// The recording window leaves a strip of the desktop free, so that it is
// not taken for a saver.
constexpr std::uint16_t DesktopStrip = 40;
constexpr int BurstKeys = 60;
constexpr auto KeysSettle = std::chrono::milliseconds(300);

class HostUnderLauncherTest : public IdleTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(IdleTest::SetUp());
        StorePasswordProtected(true);
        StoreDesktop("ScreenSaveTimeOut", "600");
        // A stored password that cannot be read: no key typed here ends
        // the saver.
        StoreDesktop("ScreenSave_Data", "not a password hash");
        // Chosen as the page stores a display program: its description's path.
        setenv("XDG_DATA_DIRS", "/usr/share", 1);
        StoreDesktop("SCRNSAVE.EXE", DESCRIPTIONS "/popsquares.xml");
        FDesk.Paint(FDesk.Root(), DesktopColour);
        FDesktop = FDesk.CreateWindow(FDesk.Root(), 0, 0, ScreenW, ScreenH - DesktopStrip);
        FDesk.Paint(FDesktop, DesktopColour);
        FDesk.Watch(FDesktop, XCB_EVENT_MASK_KEY_PRESS);
        FDesk.MovePointer(ScreenW / 2, ScreenH / 2);
        FDesk.Focus(FDesktop);
    }

    void TearDown() override {
        IdleTest::TearDown();
        unsetenv("XDG_DATA_DIRS");
    }

    std::int64_t DesktopPixels() {
        const ScreenPixels screen = FDesk.Grab(0, 0, ScreenW, ScreenH);
        return std::count(screen.Pixels.begin(), screen.Pixels.end(), DesktopColour);
    }

    // The program draws: most of the screen is neither black nor the desktop.
    bool ProgramDraws() {
        return PollUntil(
            [&] {
                const ScreenPixels screen = FDesk.Grab(0, 0, ScreenW, ScreenH);
                return std::count(screen.Pixels.begin(), screen.Pixels.end(), 0u) <
                           static_cast<std::int64_t>(screen.Pixels.size()) / 2 &&
                       DesktopPixels() == 0;
            },
            SaverLimit);
    }

    xcb_window_t FDesktop = XCB_WINDOW_NONE;
};

TEST_F(HostUnderLauncherTest, AKilledHostUncoversNothingAndComesBackDrawing) {
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    ASSERT_TRUE(WaitForStatus("locked: no", true));
    ASSERT_EQ(WEXITSTATUS(Idle({"--lock"}).status), 0);
    const auto saver = WaitForSaver();
    ASSERT_TRUE(saver);
    ASSERT_TRUE(WaitForStatus("locked: yes", true));
    EXPECT_TRUE(ProgramDraws());
    const pid_t host = ProcessOf(*saver);
    ASSERT_GT(host, 0);

    ASSERT_EQ(kill(host, SIGKILL), 0);
    int uncovered = 0;
    for (int key = 0; key < BurstKeys; ++key) {
        FDesk.TapKey('a');
        uncovered += DesktopPixels() > 0 ? 1 : 0;
    }
    EXPECT_EQ(uncovered, 0) << "looks at the screen that saw the desktop";
    EXPECT_EQ(FDesk.CountKeyPresses(FDesktop, KeysSettle), 0);
    EXPECT_TRUE(WaitForSaver(host));
    EXPECT_TRUE(WaitForStatus("locked: yes", true));
    EXPECT_TRUE(ProgramDraws());
}

} // namespace
