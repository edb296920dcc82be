// SPDX-License-Identifier: GPL-2.0-or-later
// Starting, waiting for and ending other programs through the platform.
#include "platform/kernel/Process.h"

#include "tests/support/GuiApplication.h"
#include "tests/support/Poll.h"
#include "tests/support/RunProgram.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <signal.h>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Runs real programs, largely small shell commands, and observes them through their handles and
// through files they write into a folder of the test's own. Start records each handle it returns
// in FProcesses, and TearDown ends, collects and closes whatever is still listed there. PidIn
// gives tests the pid of a process they hold no handle for, such as a grandchild, so that they can
// check whether it lives. A test that closes a handle itself must take it off the list.
class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pid keeps simultaneous runs apart. A parameterized case has a slash in its name, as
        // in ReportsHowTheProgramEnded/Zero, which create_directories turns into two levels.
        FFolder = fs::temp_directory_path() /
                  ("process-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(FFolder);
    }
    void TearDown() override {
        // Terminating comes first, or the unlimited wait would last as long as a "sleep 60". For a
        // program that has already ended the call merely returns FALSE. The folder goes last, when
        // these programs can no longer write into it.
        for (HANDLE process : FProcesses) {
            TerminateProcess(process, 1);
            WaitForSingleObject(process, INFINITE);
            CloseHandle(process);
        }
        fs::remove_all(FFolder);
    }

    // Starts commandLine; null when it could not be started.
    HANDLE Start(std::string commandLine, const char *application = nullptr, DWORD flags = 0) {
        PROCESS_INFORMATION info;
        // CreateProcessA takes a writable command line, which is why commandLine is passed by
        // value and handed over with data().
        if (!CreateProcessA(application, commandLine.data(), nullptr, nullptr, FALSE, flags,
                            nullptr, nullptr, nullptr, &info))
            return nullptr;
        EXPECT_NE(info.dwProcessId, 0u);
        FProcesses.push_back(info.hProcess);
        return info.hProcess;
    }

    // Also succeeds for a program that is still running, and then returns STILL_ACTIVE.
    DWORD ExitCodeOf(HANDLE process) {
        DWORD code = 0;
        EXPECT_TRUE(GetExitCodeProcess(process, &code));
        return code;
    }

    // A file that is missing or cannot be opened reads as an empty string.
    std::string Read(const std::string &name) {
        std::ifstream file(FFolder / name);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // The pid a program wrote into file name, once it has.
    std::optional<pid_t> PidIn(const std::string &name) {
        // Existence alone is not enough: a shell creates the file for ">" before echo writes the
        // pid, and stol would throw on the empty text.
        if (!PollUntil([&] { return fs::exists(FFolder / name) && !Read(name).empty(); }, 10s))
            return std::nullopt;
        return static_cast<pid_t>(std::stol(Read(name)));
    }

    std::string Path(const std::string &name) const { return (FFolder / name).string(); }

    fs::path FFolder;
    std::vector<HANDLE> FProcesses;
};

// One way for a program to end; label becomes the last part of the test's name.
struct ExitCase {
    const char *label;
    const char *commandLine;
    DWORD exitCode;
};

class ExitCodeTest : public ProcessTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitCodeTest, ReportsHowTheProgramEnded) {
    HANDLE process = Start(GetParam().commandLine);
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(WaitForSingleObject(process, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(ExitCodeOf(process), GetParam().exitCode);
    // The end of a process stays signalled, so a second wait succeeds at once even with a timeout
    // of 0.
    EXPECT_EQ(WaitForSingleObject(process, 0), WAIT_OBJECT_0);
}

// In the last case the shell sends SIGTERM, number 15, to itself ($$ is its own pid), and the
// expected code follows the shells' convention: 128 + 15 = 143.
const ExitCase ExitCases[] = {
    {"Zero", "/bin/sh -c \"exit 0\"", 0},
    {"Three", "sh -c \"exit 3\"", 3},
    {"Signal", "sh -c \"kill -TERM $$\"", 128 + 15},
};

INSTANTIATE_TEST_SUITE_P(Ends, ExitCodeTest, ::testing::ValuesIn(ExitCases),
                         [](const auto &param) { return std::string(param.param.label); });

TEST_F(ProcessTest, TheProgramGetsTheWordsOfTheCommandLineAndDriveCPathsAreMapped) {
    fs::create_directories(FFolder / "BIN");
    const fs::path script = FFolder / "BIN" / "Tool.Sh";
    // The first printf truncates the file and the loop appends, so the second run below does not
    // see the words of the first. The stream is a temporary, closed at the end of the statement;
    // Linux refuses to execute a file that is still open for writing.
    std::ofstream(script) << "#!/bin/sh\nprintf '(%s)' \"$0\" > " << Path("called")
                          << "\nfor word in \"$@\"; do printf '[%s]' \"$word\"; done >> "
                          << Path("called") << "\n";
    fs::permissions(script, fs::perms::owner_all);
    // What the script writes: the path it runs as, then each word it got.
    const auto called = [&](const char *words) {
        std::string line(1, '(');
        return line.append(script.string()).append(")").append(words);
    };
    setenv("TUMBLEWICK_DRIVE_C", FFolder.c_str(), 1);
    // The path differs in case from BIN/Tool.Sh, so it starts only if it is mapped. Runs of blanks
    // and the tab separate words, quotes keep "two words" together, the empty pair of quotes
    // yields no word, and x"y z" joins into "xy z".
    HANDLE byWord = Start("\"C:\\bin\\TOOL.SH\" /p  \"two words\" \"\"\t x\"y z\"");
    unsetenv("TUMBLEWICK_DRIVE_C");
    ASSERT_NE(byWord, nullptr);
    ASSERT_EQ(WaitForSingleObject(byWord, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(Read("called"), called("[/p][two words][xy z]"));

    // With the application named separately, the first word of the command line is dropped: the
    // script sees its own path as $0 and only "/c" as an argument.
    HANDLE byName = Start("ignored /c", script.c_str());
    ASSERT_NE(byName, nullptr);
    ASSERT_EQ(WaitForSingleObject(byName, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(Read("called"), called("[/c]"));
}

TEST_F(ProcessTest, ProgramsThatCannotStartAreRefused) {
    const fs::path plain = FFolder / "plain.scr";
    std::ofstream(plain) << "#!/bin/sh\n";
    // In order: nothing, blanks only, a missing file, a file without execute permission, a name
    // not found on the search path, and a folder.
    for (const std::string &commandLine :
         {std::string(""), std::string("   "), Path("missing.scr") + " /p 1",
          plain.string() + " /s", std::string("no-such-program-anywhere /c"), FFolder.string()}) {
        SCOPED_TRACE(commandLine);
        EXPECT_EQ(Start(commandLine), nullptr);
    }
}

TEST_F(ProcessTest, WaitsWithATimeoutAndTerminatesWithTheGivenCode) {
    HANDLE process = Start("sleep 60");
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(WaitForSingleObject(process, 20), WAIT_TIMEOUT);
    EXPECT_EQ(ExitCodeOf(process), STILL_ACTIVE);
    EXPECT_TRUE(TerminateProcess(process, 7));
    EXPECT_EQ(WaitForSingleObject(process, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(ExitCodeOf(process), 7u);
    // Terminating a process that has already ended fails and leaves the first code, 7, in place.
    EXPECT_FALSE(TerminateProcess(process, 8));
    EXPECT_EQ(ExitCodeOf(process), 7u);
}

TEST_F(ProcessTest, TerminatingEndsWhatTheProgramStarted) {
    // The shell puts sleep in the background, writes its pid ($!) and waits, so both are alive
    // when the shell is terminated.
    HANDLE process = Start("sh -c \"sleep 60 & echo $! > " + Path("pid") + "; wait\"");
    ASSERT_NE(process, nullptr);
    const std::optional<pid_t> grandchild = PidIn("pid");
    ASSERT_TRUE(grandchild);
    // Without this check the test would also pass if the grandchild had died early for another
    // reason.
    ASSERT_TRUE(ProcessAlive(*grandchild));
    ASSERT_TRUE(TerminateProcess(process, 1));
    EXPECT_EQ(WaitForSingleObject(process, INFINITE), WAIT_OBJECT_0);
    // The wait above covers the shell alone; the grandchild may disappear a moment later, hence
    // the polling.
    EXPECT_TRUE(PollUntil([&] { return !ProcessAlive(*grandchild); }, 10s));
}

TEST_F(ProcessTest, AChildDiesWithItsKilledCreator) {
    // The probe writes the pid to a ".part" file and renames it, so PidIn cannot read half a
    // number.
    HANDLE creator = Start(std::string(PROCESS_PROBE) + " " + Path("pid"));
    ASSERT_NE(creator, nullptr);
    const std::optional<pid_t> child = PidIn("pid");
    ASSERT_TRUE(child);
    ASSERT_TRUE(ProcessAlive(*child));
    // SIGKILL, so that the creator runs nothing of its own on the way out.
    ASSERT_TRUE(TerminateProcess(creator, 9));
    EXPECT_TRUE(PollUntil([&] { return !ProcessAlive(*child); }, 10s));
}

TEST_F(ProcessTest, WhatAChildStartedDiesWithItsKilledCreator) {
    // A wrapper script that runs the real program without exec, as people
    // write them.
    const fs::path wrapper = FFolder / "wrapper";
    std::ofstream(wrapper) << "#!/bin/sh\nsleep 60 &\necho $! > " << Path("inner") << "\nwait\n";
    fs::permissions(wrapper, fs::perms::owner_all);
    // "tied" just fills the second argument, where anything but "breakaway" leaves the child tied,
    // so that the wrapper becomes the third, the program to start.
    HANDLE creator =
        Start(std::string(PROCESS_PROBE) + " " + Path("pid") + " tied " + wrapper.string());
    ASSERT_NE(creator, nullptr);
    // This is the pid of the sleep inside the wrapper, two generations below the creator; the
    // probe's own file "pid" would name the wrapper.
    const std::optional<pid_t> inner = PidIn("inner");
    ASSERT_TRUE(inner);
    ASSERT_TRUE(ProcessAlive(*inner));
    ASSERT_TRUE(TerminateProcess(creator, 9));
    EXPECT_TRUE(PollUntil([&] { return !ProcessAlive(*inner); }, 10s));
}

TEST_F(ProcessTest, AChildThatBreaksAwayOutlivesItsKilledCreator) {
    HANDLE creator = Start(std::string(PROCESS_PROBE) + " " + Path("pid") + " breakaway");
    ASSERT_NE(creator, nullptr);
    const std::optional<pid_t> child = PidIn("pid");
    ASSERT_TRUE(child);
    ASSERT_TRUE(TerminateProcess(creator, 9));
    EXPECT_EQ(WaitForSingleObject(creator, INFINITE), WAIT_OBJECT_0);
    // Still there once the creator is collected, and a while after.
    EXPECT_FALSE(PollUntil([&] { return !ProcessAlive(*child); }, 2s));
    ::kill(*child, SIGKILL);
}

TEST_F(ProcessTest, ChildrenInheritNoDescriptorsBeyondTheStandardOnes) {
    // Opened without O_CLOEXEC, so an ordinary fork and exec would pass the descriptor on.
    const int open = ::open("/dev/null", O_RDONLY);
    // A number below 3 would be a standard descriptor, which children may hold.
    ASSERT_GE(open, 3);
    HANDLE process = Start("sh -c \"test -e /proc/self/fd/" + std::to_string(open) + "\"");
    ::close(open);
    ASSERT_NE(process, nullptr);
    ASSERT_EQ(WaitForSingleObject(process, INFINITE), WAIT_OBJECT_0);
    // "test -e" exits with 1 when the path does not exist, so 1 means the descriptor was not
    // inherited.
    EXPECT_EQ(ExitCodeOf(process), 1u);
}

TEST_F(ProcessTest, ADetachedChildHasNothingForItsStandardDescriptors) {
    // What a process holds as its input, output and error, in one line.
    const auto standardOf = [](const std::string &process) {
        std::string held;
        for (const char *descriptor : {"0", "1", "2"}) {
            // With an error code, a closed descriptor gives an empty name instead of an exception.
            std::error_code error;
            held += held.empty() ? "" : " ";
            held += fs::read_symlink("/proc/" + process + "/fd/" + descriptor, error).string();
        }
        return held + "\n";
    };
    struct Case {
        DWORD flags;
        const char *file;
        std::string held;
    };
    const std::string nothing = "/dev/null /dev/null /dev/null\n";
    // Without DETACHED_PROCESS the child is expected to hold the same three descriptors as this
    // test. In the command, $$ stays the main shell's pid even inside $(...), whereas /proc/self
    // would name readlink, whose output is a pipe. The unquoted $(...) lets echo join the three
    // lines with spaces.
    for (const Case &run : {Case{DETACHED_PROCESS, "detached", nothing},
                            Case{DETACHED_PROCESS | CREATE_BREAKAWAY_FROM_JOB, "away", nothing},
                            Case{0, "console", standardOf("self")}}) {
        SCOPED_TRACE(run.file);
        // What the shell holds, read before the shell redirects its output.
        HANDLE process =
            Start("sh -c \"echo $(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2) > " +
                      Path(run.file) + "\"",
                  nullptr, run.flags);
        ASSERT_NE(process, nullptr);
        ASSERT_EQ(WaitForSingleObject(process, INFINITE), WAIT_OBJECT_0);
        EXPECT_EQ(Read(run.file), run.held);
    }
}

TEST_F(ProcessTest, HandlesThatAreNoProcessesAreRefused) {
    // The address of a live variable is a valid pointer but no handle, so a check for null alone
    // would not refuse it.
    int notAnObject = 0;
    DWORD code = 0;
    for (HANDLE handle : {HANDLE(nullptr), reinterpret_cast<HANDLE>(&notAnObject)}) {
        EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_FAILED);
        EXPECT_FALSE(GetExitCodeProcess(handle, &code));
        EXPECT_FALSE(TerminateProcess(handle, 1));
        EXPECT_FALSE(CloseHandle(handle));
    }
    HANDLE closed = Start("true");
    ASSERT_NE(closed, nullptr);
    // Taken off the list first, or TearDown would use the handle after it has been closed.
    FProcesses.clear();
    EXPECT_TRUE(CloseHandle(closed));
    EXPECT_EQ(WaitForSingleObject(closed, 0), WAIT_FAILED);
    EXPECT_FALSE(CloseHandle(closed));
}

// What a registered wait reported.
struct WaitReport {
    int calls = 0;
    BOOL timedOut = FALSE;
};

// Counts the calls instead of setting a flag, so that a wait reported twice shows up.
void Report(void *context, BOOL timedOut) {
    auto *report = static_cast<WaitReport *>(context);
    ++report->calls;
    report->timedOut = timedOut;
}

TEST_F(ProcessTest, TheEventLoopLearnsOfTheEndOrTheTimeout) {
    EnsureGuiApplication();
    HANDLE ending = Start("sh -c \"exit 4\"");
    HANDLE staying = Start("sleep 60");
    ASSERT_TRUE(ending && staying);
    WaitReport end, timeout, cancelled;
    HANDLE endWait = nullptr, timeoutWait = nullptr, cancelledWait = nullptr;
    ASSERT_TRUE(RegisterWaitForSingleObject(&endWait, ending, Report, &end, INFINITE, 0));
    ASSERT_TRUE(
        RegisterWaitForSingleObject(&cancelledWait, ending, Report, &cancelled, INFINITE, 0));
    // The program sleeps far longer than 50 milliseconds, so this wait can end only by its
    // timeout, which leaves the program running.
    ASSERT_TRUE(RegisterWaitForSingleObject(&timeoutWait, staying, Report, &timeout, 50, 0));
    // No events have been served since the registration, so the callback must stay silent even if
    // the program has already ended.
    EXPECT_TRUE(UnregisterWait(cancelledWait));
    // The handle may go before its wait.
    FProcesses.erase(FProcesses.begin());
    CloseHandle(ending);

    EXPECT_TRUE(ServeUntil([&] { return end.calls > 0 && timeout.calls > 0; }, 10s));
    // Another round of events gives a surplus second call the chance to arrive before the counts
    // are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(end.calls, 1);
    EXPECT_FALSE(end.timedOut);
    EXPECT_EQ(timeout.calls, 1);
    EXPECT_TRUE(timeout.timedOut);
    EXPECT_EQ(cancelled.calls, 0);
    EXPECT_EQ(ExitCodeOf(staying), STILL_ACTIVE);
    // A wait that has reported still has to be unregistered, which succeeds once; repeating it for
    // timeoutWait fails.
    EXPECT_TRUE(UnregisterWait(endWait));
    EXPECT_TRUE(UnregisterWait(timeoutWait));
    EXPECT_FALSE(UnregisterWait(timeoutWait));
}

} // namespace
