// SPDX-License-Identifier: GPL-2.0-or-later
// One of Debian's display programs chosen as the saver, stored as the page
// stores it (its description's path): the launcher starts it through the
// host on idle, for a lock and before sleep, as it starts ours; input ends
// a run without the password, and a protected run that is killed comes back
// at once.
#include "tests/idle/IdleFixture.h"
#include "tests/support/Poll.h"
#include "tests/support/ProcessTree.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <signal.h>

namespace {

constexpr char PopSquares[] = "/usr/share/xscreensaver/config/popsquares.xml";
constexpr std::uint32_t Black = 0x000000;
constexpr std::uint16_t ScreenW = 1024;
constexpr std::uint16_t ScreenH = 768;

class HostedSaverTest : public IdleTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(IdleTest::SetUp());
        if (const char *previous = std::getenv("XDG_DATA_DIRS"))
            FDataFolders = previous;
        setenv("XDG_DATA_DIRS", "/usr/share", 1);
        StoreDesktop("SCRNSAVE.EXE", PopSquares);
    }
    void TearDown() override {
        IdleTest::TearDown();
        if (FDataFolders)
            setenv("XDG_DATA_DIRS", FDataFolders->c_str(), 1);
        else
            unsetenv("XDG_DATA_DIRS");
    }

    // The saver window's process, once it is the host running the program
    // full screen.
    pid_t HostOf(xcb_window_t saver) {
        const pid_t process = ProcessOf(saver);
        const std::vector<std::string> words = CommandLineOf(process);
        EXPECT_EQ(words.size(), 3u);
        if (words.size() != 3u)
            return 0;
        const auto folder = std::filesystem::canonical(IDLE_EXECUTABLE).parent_path();
        EXPECT_EQ(words[0], (folder / "tumblewick-host").string());
        EXPECT_EQ(words[1], PopSquares);
        EXPECT_EQ(words[2], "/s");
        return process;
    }

    // The program draws on the screen: not black, and changing.
    bool ScreenMoves() {
        ScreenPixels first;
        return PollUntil(
                   [&] {
                       first = FDesk.Grab(0, 0, ScreenW, ScreenH);
                       return std::any_of(first.Pixels.begin(), first.Pixels.end(),
                                          [](std::uint32_t pixel) { return pixel != Black; });
                   },
                   SaverLimit) &&
               PollUntil([&] { return FDesk.Grab(0, 0, ScreenW, ScreenH) != first; }, SaverLimit);
    }

    std::optional<std::string> FDataFolders;
};

TEST_F(HostedSaverTest, IdleStartsTheProgramThroughTheHostAndInputEndsIt) {
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    const auto saver = WaitForSaver();
    ASSERT_TRUE(saver);
    EXPECT_NE(HostOf(*saver), 0);
    EXPECT_TRUE(ScreenMoves());
    EXPECT_TRUE(PollUntil(
        [&] {
            FDesk.TapKey('a');
            return SaverWindows().empty();
        },
        SaverLimit));
}

TEST_F(HostedSaverTest, SleepWaitsForTheLockAndAKilledRunComesBackAtOnce) {
    StorePasswordProtected(true);
    StoreDesktop("ScreenSaveTimeOut", "600");
    ASSERT_NO_FATAL_FAILURE(StartLoginManager());
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    const auto covered = CallLoginManager("Suspend");
    ASSERT_TRUE(covered);
    EXPECT_TRUE(*covered);
    const auto first = WaitForSaver();
    ASSERT_TRUE(first);
    const pid_t host = HostOf(*first);
    ASSERT_GT(host, 0);
    EXPECT_TRUE(WaitForStatus("locked: yes", true));
    EXPECT_TRUE(ScreenMoves());

    ASSERT_EQ(kill(host, SIGKILL), 0);
    const auto second = WaitForSaver(host);
    ASSERT_TRUE(second) << FLauncher->Kill().err;
    EXPECT_GT(HostOf(*second), 0);
    EXPECT_TRUE(WaitForStatus("locked: yes", true));
}

} // namespace
