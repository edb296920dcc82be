// SPDX-License-Identifier: GPL-2.0-or-later
// The commands that talk to the launcher of this display, one launcher per
// display, and the options that need no launcher.
#include "tests/idle/IdleFixture.h"
#include "tests/support/Poll.h"
#include "version/Version.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

// Runs the launcher's command-line program and checks exit codes, output and the saver windows
// that appear. Most tests start one launcher through the fixture and then send it commands by
// running the same executable again with an option; the option test at the end needs neither
// launcher nor display. Exit codes are read through one helper, which gives -1 for a program ended
// by a signal, so that a crash matches neither success (0) nor a refusal (1). Since the launcher
// works in a process of its own, effects that may lag behind a command are polled for.
int ExitCodeOf(const ProgramResult &result) {
    return WIFEXITED(result.status) ? WEXITSTATUS(result.status) : -1;
}

class ControlTest : public IdleTest {
protected:
    // The base set-up stores the short test time-out, so the longer one has to be stored after it,
    // and before a test starts the launcher.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(IdleTest::SetUp());
        // No saver on idle during these tests: only the commands start one.
        StoreDesktop("ScreenSaveTimeOut", "600");
    }
};

TEST_F(ControlTest, ActivateStartsTheSaverAndStatusSaysSo) {
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    const auto before = Status();
    ASSERT_TRUE(before);
    EXPECT_NE(before->find("active: no"), std::string::npos) << *before;
    EXPECT_NE(before->find("idle: "), std::string::npos) << *before;
    EXPECT_NE(before->find("inhibited: no"), std::string::npos) << *before;
    EXPECT_EQ(ExitCodeOf(Idle({"--activate"})), 0);
    ASSERT_TRUE(WaitForSaver());
    // The window can be there before the launcher reports it, so the status is polled and not read
    // once.
    EXPECT_TRUE(WaitForStatus("active: yes", true));
    // A second request while it runs starts no second saver.
    EXPECT_EQ(ExitCodeOf(Idle({"--activate"})), 0);
    EXPECT_TRUE(WaitForStatus("active: yes", true));
    EXPECT_EQ(SaverWindows().size(), 1u);
}

TEST_F(ControlTest, LockNeedsThePassword) {
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    const ProgramResult refused = Idle({"--lock"});
    EXPECT_EQ(ExitCodeOf(refused), 1);
    EXPECT_NE(refused.err.find("Password protected"), std::string::npos) << refused.err;
    // Stored while the launcher is already running, so the test also shows that a changed setting
    // is picked up without a restart.
    StorePasswordProtected(true);
    // Taken once the launcher has read the changed setting.
    ASSERT_TRUE(PollUntil([this] { return ExitCodeOf(Idle({"--lock"})) == 0; }, SaverLimit))
        << FLauncher->Kill().err;
    EXPECT_TRUE(WaitForSaver());
}

TEST_F(ControlTest, OneLauncherPerDisplayAndExitEndsIt) {
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    const ProgramResult second = Idle({});
    EXPECT_EQ(ExitCodeOf(second), 1);
    EXPECT_NE(second.err.find("already runs"), std::string::npos) << second.err;
    EXPECT_EQ(ExitCodeOf(Idle({"--exit"})), 0);
    const auto ended = FLauncher->WaitForEnd(SaverLimit);
    // The result is empty if the launcher did not end within the limit, and must not be
    // dereferenced then.
    ASSERT_TRUE(ended);
    EXPECT_EQ(ExitCodeOf(*ended), 0);
    // With the launcher gone, the same option that succeeded while it ran has to fail with 1 and
    // say why.
    const ProgramResult none = Idle({"--status"});
    EXPECT_EQ(ExitCodeOf(none), 1);
    EXPECT_NE(none.err.find("no launcher"), std::string::npos) << none.err;
}

TEST_F(ControlTest, ExitLeavesAProtectedSaverCovering) {
    // Stored before the launcher starts, so the first --lock can be expected to succeed without
    // polling.
    StorePasswordProtected(true);
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    ASSERT_EQ(ExitCodeOf(Idle({"--lock"})), 0);
    ASSERT_TRUE(WaitForSaver());
    // Ending the launcher here would uncover a locked screen, so the command must be refused and
    // both the launcher and its saver must remain.
    EXPECT_EQ(ExitCodeOf(Idle({"--exit"})), 1);
    EXPECT_TRUE(FLauncher->Running());
    EXPECT_FALSE(SaverWindows().empty());
}

TEST_F(ControlTest, WithoutASessionBusTheServersTimerAloneServesAndSaysSoOnce) {
    // Replaces the address of the fixture's bus, and has to come before the start because the
    // launcher gets its environment then.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tumblewick-test-session-bus", 1);
    ASSERT_NO_FATAL_FAILURE(StartLauncher());
    EXPECT_EQ(ExitCodeOf(Idle({"--activate"})), 0);
    ASSERT_TRUE(WaitForSaver());
    const std::string err = FLauncher->Kill().err;
    const auto first = err.find("no session bus");
    ASSERT_NE(first, std::string::npos) << err;
    // The search resumes one character after the first match, so a hit means that the message was
    // printed a second time.
    EXPECT_EQ(err.find("no session bus", first + 1), std::string::npos) << err;
}

// Out and Err are looked for as parts of the two outputs, so the help case needs just the usage
// line and not the full text.
struct OptionCase {
    std::vector<std::string> Words;
    int ExitCode;
    std::string Out;
    const char *Err;
};

TEST(IdleOptionsTest, HelpVersionAndMistakes) {
    const OptionCase cases[] = {
        {{"--help"}, 0, "Usage: tumblewick-idle [OPTION]", ""},
        {{"--version"}, 0, "tumblewick-idle " + std::string(TumblewickVersion) + "\n", ""},
        {{"--frobnicate"}, 1, "", "unknown option '--frobnicate'"},
        {{"--status", "--lock"}, 1, "", "one option at most"},
    };
    for (const OptionCase &option : cases) {
        const ProgramResult result = RunProgram(IDLE_EXECUTABLE, option.Words);
        // Takes the first word as the label, so an entry without words must not be added to the
        // table.
        SCOPED_TRACE(option.Words.front());
        EXPECT_EQ(ExitCodeOf(result), option.ExitCode);
        EXPECT_NE(result.out.find(option.Out), std::string::npos) << result.out;
        EXPECT_NE(result.err.find(option.Err), std::string::npos) << result.err;
    }
}

} // namespace
