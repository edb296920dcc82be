// SPDX-License-Identifier: GPL-2.0-or-later
// The page's own rules, without a display: the wait it shows for a stored
// one, and a saver run that cannot start or will not end.
#include "desk/SaverProcess.h"
#include "desk/ScreenSaverPage.h"
#include "platform/framework/SysUtils.h"
#include "tests/support/GuiApplication.h"
#include "tests/support/Poll.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Checks the minutes shown for a stored wait, then the life of a saver run: a failed start, a
// forced end, the exit code and a run that outlives its owner. Ordinary programs such as sleep and
// sh play the saver. The tests that wait for an end notice create the GUI application first and
// then serve events until the notice sets a flag.
TEST(WaitMinutesShownTest, WholeMinutesInRangeAndTheDefaultOutside) {
    // From 60 to 3600 seconds the wait is rounded to the nearest minute: 89 gives 1 and 90 gives
    // 2. Just outside, 59 and 3601 both give 15.
    const struct {
        std::int32_t seconds;
        std::int32_t minutes;
    } cases[] = {{900, 15}, {60, 1},  {3600, 60}, {120, 2}, {89, 1},
                 {90, 2},   {59, 15}, {3601, 15}, {3, 15},  {32767, 15}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(WaitMinutesShown(c.seconds), c.minutes);
    }
}

TEST(SaverProcessTest, ASaverThatCannotStartIsNamedInTheError) {
    const fs::path plain =
        fs::temp_directory_path() / ("plain-" + std::to_string(getpid()) + ".scr");
    // The stream closes at the end of the statement, and it creates the file without execute
    // permission: the path exists but cannot be run.
    std::ofstream(plain) << "not a program\n";
    try {
        TSaverProcess run(plain.string(), "PLAIN", "/c", nullptr);
        ADD_FAILURE() << "started";
    } catch (const Exception &error) {
        EXPECT_EQ(error.Message(), "The screen saver \"PLAIN\" cannot be started");
    }
    fs::remove(plain);
}

TEST(SaverProcessTest, ASaverThatWillNotEndIsEndedAfterItsGrace) {
    EnsureGuiApplication();
    // "sleep" takes no notice of its words.
    TSaverProcess run("sleep", "SLEEP", "60", nullptr);
    const pid_t pid = static_cast<pid_t>(run.ProcessId());
    bool ended = false;
    // The sleep of 60 seconds outlasts the 10 second wait below, so an end seen in time comes from
    // this call.
    run.EndWithin(50, [&] { ended = true; });
    EXPECT_TRUE(ServeUntil([&] { return ended; }, 10s));
    // Signal 0 sends nothing and just asks whether the pid exists. A zombie still counts as
    // existing, so the process must have been reaped as well.
    EXPECT_NE(kill(pid, 0), 0);
}

TEST(SaverProcessTest, TheEndNoticeComesWithTheExitCode) {
    EnsureGuiApplication();
    bool ended = false;
    // The inner quotes keep "exit 3" one argument. Split in two, sh would run a bare exit and end
    // with 0.
    TSaverProcess exits("sh", "SH", "-c \"exit 3\"", [&] { ended = true; });
    ASSERT_TRUE(ServeUntil([&] { return ended; }, 10s));
    EXPECT_EQ(exits.ExitCode(), 3u);

    // Both runs report through the same flag; left set, it would end the next wait at once.
    ended = false;
    TSaverProcess endedByOwner("sleep", "SLEEP", "60", [&] { ended = true; });
    EXPECT_EQ(endedByOwner.ExitCode(), STILL_ACTIVE);
    endedByOwner.Terminate();
    ASSERT_TRUE(ServeUntil([&] { return ended; }, 10s));
    EXPECT_EQ(endedByOwner.ExitCode(), TSaverProcess::EndedByHost);
}

TEST(SaverProcessTest, ARunMadeToOutliveItsOwnerGoesOnWithoutIt) {
    EnsureGuiApplication();
    pid_t pid = 0;
    {
        TSaverProcess run("sleep", "SLEEP", "60", nullptr, TRunLifetime::OutlivesOwner);
        pid = static_cast<pid_t>(run.ProcessId());
    }
    EXPECT_EQ(kill(pid, 0), 0);
    // Nothing owns the run any more, so the test ends it rather than leave it sleeping.
    kill(pid, SIGKILL);
}

} // namespace
