// SPDX-License-Identifier: GPL-2.0-or-later
// Run-mode selection from the command line, through the same words the
// program receives, while a window of the test's own is in the foreground.
#include "platform/framework/Runtime.h"
#include "saver/savMode.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempHive.h"
#include "tests/support/TestDesk.h"
#include "tests/support/Xvfb.h"
#include "version/Version.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// Checks how the words of a command line choose the mode, the owner window and the window
// parameter, first by calling the parser in this process and then by starting the program itself.
// CommandLineCases feeds both: SelectsModeAndWindows compares every row with the globals the
// parser sets, while ProgramTest starts the program for the preview and password rows whose window
// is 0. Help and version have a small table of their own, because the program answers them before
// it parses.
enum class Owner { None, Foreground };

// In the table, Owner::Foreground goes with smRun and smConfigureOwned and Owner::None with the
// other modes. A paramWindow other than 0 appears only with smPreview and smChangePassword.
struct CommandLineCase {
    std::vector<const char *> words;
    TSaverMode mode;
    Owner owner;
    std::int32_t paramWindow;
};

// Words as they arrive in argv, after the program path.
const std::vector<CommandLineCase> CommandLineCases = {
    {{}, smConfigure, Owner::None, 0},
    {{"/c"}, smConfigureOwned, Owner::Foreground, 0},
    {{"/C"}, smConfigureOwned, Owner::Foreground, 0},
    {{"-c"}, smConfigureOwned, Owner::Foreground, 0},
    {{"xc"}, smConfigureOwned, Owner::Foreground, 0},
    {{"/c", "1234"}, smConfigureOwned, Owner::Foreground, 0},
    {{"/\"c\""}, smConfigureOwned, Owner::Foreground, 0},
    {{"\"\"", "/c"}, smConfigureOwned, Owner::Foreground, 0},
    {{"/s"}, smRun, Owner::Foreground, 0},
    {{"/S"}, smRun, Owner::Foreground, 0},
    {{"-s"}, smRun, Owner::Foreground, 0},
    {{"/x"}, smRun, Owner::Foreground, 0},
    {{"/"}, smRun, Owner::Foreground, 0},
    {{"c"}, smRun, Owner::Foreground, 0},
    {{"s"}, smRun, Owner::Foreground, 0},
    {{"/cc"}, smRun, Owner::Foreground, 0},
    {{"/c:1234"}, smRun, Owner::Foreground, 0},
    {{"/p:1234"}, smRun, Owner::Foreground, 0},
    {{"/p"}, smRun, Owner::Foreground, 0},
    {{"/a"}, smRun, Owner::Foreground, 0},
    {{"/p", ""}, smRun, Owner::Foreground, 0},
    {{"/p", "\"\""}, smRun, Owner::Foreground, 0},
    {{"\"\""}, smConfigure, Owner::None, 0},
    {{"/p", "1234"}, smPreview, Owner::None, 1234},
    {{"-P", "1234"}, smPreview, Owner::None, 1234},
    {{"/p", "1234", "extra"}, smPreview, Owner::None, 1234},
    {{"/p", "$1A"}, smPreview, Owner::None, 26},
    {{"/p", "-5"}, smPreview, Owner::None, -5},
    {{"/p", "$FFFFFFFF"}, smPreview, Owner::None, -1},
    {{"\"/p\"", "\"1234\""}, smPreview, Owner::None, 1234},
    {{"/p", "\"  1234\""}, smPreview, Owner::None, 1234},
    {{"/p", "abc"}, smPreview, Owner::None, 0},
    {{"/p", "0x1A"}, smPreview, Owner::None, 0},
    {{"/p", "12abc"}, smPreview, Owner::None, 0},
    {{"/p", "2147483648"}, smPreview, Owner::None, 0},
    {{"/a", "1234"}, smChangePassword, Owner::None, 1234},
    {{"-A", "$1A"}, smChangePassword, Owner::None, 26},
    {{"/a", "abc"}, smChangePassword, Owner::None, 0},
    // Main answers these two before the parser runs; the parser's rule stays.
    {{"--help"}, smRun, Owner::Foreground, 0},
    {{"--version"}, smRun, Owner::Foreground, 0},
};

// Names the row in failure messages. The brackets keep an empty word visible: "/p" followed by ""
// gives "command line: [/p] []".
std::string Describe(const std::vector<const char *> &words) {
    std::string text = "command line:";
    for (const char *word : words)
        text += std::string(" [") + word + "]";
    return text;
}

class CommandLineTest : public XvfbTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(XvfbTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(FDesk.Connect());
        FForeground = FDesk.CreateWindow(FDesk.Root());
        // The focus goes to a child of FForeground, so the rows that expect FForeground as owner
        // also check that the parser reports the window directly below the root and not the
        // focused one.
        FDesk.Focus(FDesk.CreateWindow(FForeground));
    }

    TestDesk FDesk;
    xcb_window_t FForeground = XCB_WINDOW_NONE;
};

TEST_F(CommandLineTest, SelectsModeAndWindows) {
    // A handle no row expects, so that a value left over from before shows.
    constexpr HWND Stale = 0xDEAD;
    for (const CommandLineCase &c : CommandLineCases) {
        SCOPED_TRACE(Describe(c.words));
        // Stands in for the program path, so the row {"/p", "1234"} is passed as three words with
        // a count of 3.
        std::vector<const char *> argv{"tumblewick"};
        argv.insert(argv.end(), c.words.begin(), c.words.end());
        SetCommandLineArguments(static_cast<int>(argv.size()), argv.data());
        // Set anew for each row, so that the mode found for the row before cannot pass for this
        // one's.
        SaverMode = static_cast<TSaverMode>(0);
        ParamWindow = Stale;
        OwnerWindow = Stale;

        ParseCommandLine();

        EXPECT_EQ(SaverMode, c.mode);
        // Where no owner is expected the parser has to write the 0 itself, since Stale was there
        // before the call.
        EXPECT_EQ(OwnerWindow, c.owner == Owner::Foreground ? FForeground : 0u);
        // Compared as a signed 32-bit number: $FFFFFFFF has to come out as -1, whereas 2147483648,
        // one above the largest signed value, has to come out as 0.
        EXPECT_EQ(static_cast<std::int32_t>(ParamWindow), c.paramWindow);
    }
}

// The real program, started as the display settings would, in the rows
// where the mode has nothing to run; no user hive is reached.
class ProgramTest : public TempHive {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TempHive::SetUp());
        ASSERT_NO_FATAL_FAILURE(FXvfb.Start());
    }
    void TearDown() override {
        FXvfb.Stop();
        TempHive::TearDown();
    }

    Xvfb FXvfb;
};

TEST_F(ProgramTest, EndsWithExitCodeZeroAndNoOutput) {
    int rowsRun = 0;
    for (const CommandLineCase &c : CommandLineCases) {
        // Five rows qualify: /p with abc, 0x1A, 12abc or 2147483648, and /a with abc. Their second
        // word yields no window, so the program is expected to end at once and in silence.
        const bool nothingToRun =
            (c.mode == smPreview || c.mode == smChangePassword) && c.paramWindow == 0;
        if (!nothingToRun)
            continue;
        SCOPED_TRACE(Describe(c.words));
        const ProgramResult result =
            RunProgram(TUMBLEWICK_EXECUTABLE, {c.words.begin(), c.words.end()});
        // Fatal, because WEXITSTATUS has a meaning only after a normal exit; a program ended by a
        // signal stops the test here and shows its output.
        ASSERT_TRUE(WIFEXITED(result.status)) << result.out << result.err;
        EXPECT_EQ(WEXITSTATUS(result.status), 0);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "");
        ++rowsRun;
    }
    // Keeps the test from passing without having started anything, should the table lose its rows
    // with window 0.
    EXPECT_GT(rowsRun, 0);
}

TEST_F(ProgramTest, HelpAndVersionPrintAndEndWithExitCodeZero) {
    struct InformationCase {
        const char *word;
        // Only the beginning is compared, so the help text may go on after its usage line.
        std::string outStart;
    };
    const InformationCase cases[] = {
        {"--help", "Usage: tumblewick [/s | /p ID | /c | /a ID]\n"},
        {"--version", std::string("tumblewick ") + TumblewickVersion + "\n"},
    };
    for (const InformationCase &c : cases) {
        SCOPED_TRACE(c.word);
        const ProgramResult result = RunProgram(TUMBLEWICK_EXECUTABLE, {c.word});
        ASSERT_TRUE(WIFEXITED(result.status)) << result.out << result.err;
        EXPECT_EQ(WEXITSTATUS(result.status), 0);
        EXPECT_TRUE(result.out.starts_with(c.outStart)) << result.out;
        EXPECT_EQ(result.err, "");
    }
}

} // namespace
