// SPDX-License-Identifier: GPL-2.0-or-later
// The real host with a real display program (Pop Squares), installed in a
// prefix of the test's own behind a wrapper that notes each start and
// chatters on its output and errors: the preview in a window of the test's,
// and the full-screen run over a desktop of a known colour, with and
// without a password, with its program killed and with the host killed.
#include "tests/shell/SaverFixture.h"
#include "tests/support/Poll.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Runs the host on a copied description whose program is a shell wrapper, and follows it through
// the files that the wrapper writes and through grabs of the screen. SetUp lays out the prefix and
// paints the root in a known colour, so a pixel of that colour shows where the desktop is
// uncovered. Tests that store options, require a password or replace the wrapper do so before the
// start. They then wait for a recorded start, look at the picture, and end the run by a key, a
// typed password, a destroyed window or a kill.
constexpr std::uint32_t DesktopColour = 0x2E8B57;
constexpr std::uint32_t BoxColour = 0x4060C0;
constexpr char Password[] = "squares";
constexpr char Chatter[] = "chatter of the display program";
// Long enough for a key injected before to reach any client.
constexpr auto KeyTravel = 300ms;

// A file that does not exist reads as an empty string. Starts relies on this, as there is no
// record before the first start.
std::string ReadFile(const fs::path &path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class HostedRunTest : public SaverTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SaverTest::SetUp());
        const fs::path prefix = FDirectory / "prefix";
        fs::create_directories(prefix / "share/xscreensaver/config");
        fs::create_directories(prefix / "libexec/xscreensaver");
        std::string description = ReadFile(fs::path(DESCRIPTIONS) / "popsquares.xml");
        const std::string name = "name=\"popsquares\"";
        // A description without this name would make the replace below throw; the assertion
        // reports it as a test failure instead.
        ASSERT_NE(description.find(name), std::string::npos);
        description.replace(description.find(name), name.size(), "name=\"chatty\"");
        FDescription = prefix / "share/xscreensaver/config/chatty.xml";
        std::ofstream(FDescription) << description;
        FStarts = FDirectory / "starts";
        FArguments = FDirectory / "arguments";
        // The wrapper ends in exec, which keeps the pid: the number that $$ writes is that of
        // popsquares itself, so tests can kill it and watch it by that number. A path streams
        // itself in double quotes, which the shell strips, so blanks in the test's folder do no
        // harm.
        FWrapper = prefix / "libexec/xscreensaver/chatty";
        // The start is recorded after the arguments, so that a test that
        // sees it reads the arguments whole.
        std::ofstream(FWrapper) << "#!/bin/sh\necho \"$@\" > " << FArguments << "\necho $$ >> "
                                << FStarts << "\necho " << Chatter << "\necho " << Chatter
                                << " >&2\nexec " << DISPLAY_PROGRAMS << "/popsquares \"$@\"\n";
        // A newly written file is not executable. The stream above was a temporary and is closed
        // by now, so the script is complete on disk.
        fs::permissions(FWrapper, fs::perms::owner_all);
        setenv("XDG_DATA_DIRS", (prefix / "share").c_str(), 1);
        FCommand = {HOST_EXECUTABLE, FDescription.string()};
        FDesk.Paint(FDesk.Root(), DesktopColour);
    }

    void TearDown() override {
        unsetenv("XDG_DATA_DIRS");
        SaverTest::TearDown();
    }

    // The pid of each start of the program so far.
    std::vector<pid_t> Starts() {
        std::vector<pid_t> pids;
        std::istringstream lines(ReadFile(FStarts));
        for (pid_t pid = 0; lines >> pid;)
            pids.push_back(pid);
        return pids;
    }

    // Waits for the count-th start of the program; its pid, or 0.
    pid_t WaitForStart(std::size_t count) {
        // count starts at 1: for the second start, count = 2 reads pids[1]. On a timeout the
        // failure is not fatal and 0 comes back, so callers assert on the result before using it
        // as a pid.
        pid_t pid = 0;
        EXPECT_TRUE(PollUntil(
            [&] {
                const std::vector<pid_t> pids = Starts();
                pid = pids.size() >= count ? pids[count - 1] : 0;
                return pid != 0;
            },
            WindowLimit))
            << "the display program was not started " << count << " times";
        return pid;
    }

    static std::int64_t CountOf(const ScreenPixels &grab, std::uint32_t colour) {
        return std::count(grab.Pixels.begin(), grab.Pixels.end(), colour);
    }

    ScreenPixels Screen() { return FDesk.Grab(0, 0, ScreenWidth, ScreenHeight); }

    // The program's picture fills the screen: no pixel of the desktop, not
    // all black, and it changes.
    void ExpectPictureCoversTheScreen() {
        ScreenPixels first;
        EXPECT_TRUE(PollUntil(
            [&] {
                first = Screen();
                // Less than half the pixels black, so under 393216 on a screen of 1024 x 768,
                // means that the program has drawn. An uncovered desktop would pass this too, as
                // its colour is not black, and is caught by the check after the poll.
                return CountOf(first, 0) < static_cast<std::int64_t>(first.Pixels.size()) / 2;
            },
            WindowLimit))
            << "the program does not draw on the saver's window";
        EXPECT_EQ(CountOf(first, DesktopColour), 0) << "the desktop shows through";
        // One differing pixel is enough to count as movement. The last check then takes a fresh
        // grab, so that a later picture is held to the same rule as the first.
        EXPECT_TRUE(PollUntil([&] { return Screen() != first; }, WindowLimit))
            << "the picture does not change";
        EXPECT_EQ(CountOf(Screen(), DesktopColour), 0);
    }

    void ExpectNoChatterFrom(const ProgramResult &result) {
        EXPECT_EQ(result.out.find(Chatter), std::string::npos) << result.out;
        EXPECT_EQ(result.err.find(Chatter), std::string::npos) << result.err;
    }

    fs::path FDescription;
    fs::path FWrapper;
    fs::path FStarts;
    fs::path FArguments;
};

TEST_F(HostedRunTest, PreviewDrawsInsideTheWindowOnlyAndEndsWithIt) {
    constexpr std::int16_t X = 300, Y = 200;
    constexpr std::uint16_t Width = 200, Height = 150;
    const xcb_window_t box = FDesk.CreateWindow(FDesk.Root(), X, Y, Width, Height);
    FDesk.Paint(box, BoxColour);
    ASSERT_NO_FATAL_FAILURE(Start({"/p", std::to_string(box)}));
    ASSERT_NE(WaitForStart(1), 0);
    // The comparison is exact, so an extra or missing argument fails the test. The line break is
    // the one that echo adds.
    EXPECT_EQ(ReadFile(FArguments), "--window-id " + std::to_string(box) + "\n");

    ScreenPixels inside;
    EXPECT_TRUE(PollUntil(
        [&] {
            inside = FDesk.Grab(X, Y, Width, Height);
            // The box was painted beforehand, so no pixel left in its colour means that the
            // program has drawn over the whole of it.
            return CountOf(inside, BoxColour) == 0;
        },
        WindowLimit))
        << "the program does not draw in the whole window";
    EXPECT_TRUE(PollUntil([&] { return FDesk.Grab(X, Y, Width, Height) != inside; }, WindowLimit))
        << "the picture does not change";
    const ScreenPixels screen = Screen();
    // With 1024 x 768 pixels and a box of 200 x 150 this is 786432 - 30000 = 756432. A smaller
    // count of the desktop's colour means that something was drawn beyond the box.
    const std::int64_t outside =
        static_cast<std::int64_t>(screen.Pixels.size()) - std::int64_t{Width} * Height;
    EXPECT_EQ(CountOf(screen, DesktopColour), outside) << "the preview draws outside its window";

    FDesk.Destroy(box);
    EXPECT_EQ(ExitCode(), 0);
    ExpectNoChatterFrom(FProgram->Kill());
    // There is no polling here: the program must already be gone once the host has exited.
    EXPECT_FALSE(ProcessAlive(Starts().front()));
}

TEST_F(HostedRunTest, PreviewRunsNothingWithoutABoxOrAnInstalledProgram) {
    const xcb_window_t box = FDesk.CreateWindow(FDesk.Root(), 0, 0, 100, 100);
    const std::string missing = (FDirectory / "missing.xml").string();
    // In turn: the root window, no window, an id that the test did not create, and a real box with
    // a description that does not exist. Each must end with exit code 0.
    const std::vector<std::vector<std::string>> commandLines = {
        {FDescription.string(), "/p", std::to_string(FDesk.Root())},
        {FDescription.string(), "/p", "0"},
        {FDescription.string(), "/p", std::to_string(box + 1000)},
        {missing, "/p", std::to_string(box)},
    };
    for (const std::vector<std::string> &words : commandLines) {
        SCOPED_TRACE(words[0] + " " + words[2]);
        // The description moves from FCommand into the words, because the last case needs a
        // different one.
        FCommand = {HOST_EXECUTABLE};
        ASSERT_NO_FATAL_FAILURE(Start(words));
        EXPECT_EQ(ExitCode(), 0);
    }
    EXPECT_TRUE(Starts().empty());
}

TEST_F(HostedRunTest, FullScreenCoversEveryPixelWithTheChosenOptionsAndAKeyEndsIt) {
    // As the program's settings store them: a number, a choice, a check box.
    const std::string options = "Software\\Halvane\\Display programs\\chatty";
    // The options must be stored before the start, as the arguments are checked for that first
    // run. The choice lred arrives as --bg #FF0000, and the check box as a bare --twitch without a
    // value.
    StoreText(options, "delay", "5000");
    StoreText(options, "bg", "lred");
    StoreDword(options, "twitch", 1);
    ASSERT_NO_FATAL_FAILURE(StartSaverForInput());
    ASSERT_NE(WaitForStart(1), 0);
    EXPECT_EQ(ReadFile(FArguments),
              "--window-id " + std::to_string(FSaver) + " --delay 5000 --bg #FF0000 --twitch\n");
    ExpectPictureCoversTheScreen();
    PressKey('a');
    ExpectEndedCleanly();
    ExpectNoChatterFrom(FProgram->Kill());
    // Unlike the preview, this allows the program a moment to end after the host.
    EXPECT_TRUE(PollUntil([&] { return !ProcessAlive(Starts().front()); }, EndLimit));
}

TEST_F(HostedRunTest, ProtectedAKeyBringsThePromptOverTheMovingPicture) {
    RequirePassword(Password);
    ASSERT_NO_FATAL_FAILURE(StartSaverForInput());
    // At once: the program draws behind a prompt opened before its first
    // picture too.
    const xcb_window_t prompt = OpenPrompt({DesktopColour});
    ASSERT_NE(prompt, XCB_WINDOW_NONE);
    ASSERT_NE(WaitForStart(1), 0);
    ExpectPictureCoversTheScreen();
    EXPECT_TRUE(PictureMovesBeside(prompt));
    EXPECT_EQ(CountOf(ScreenBeside(prompt), DesktopColour), 0);
    TypeLine(Password);
    ExpectEndedCleanly();
}

TEST_F(HostedRunTest, AKilledProgramUncoversNothingLetsNoKeyThroughAndComesBack) {
    RequirePassword(Password);
    // This window stands in for the user's work: it fills the screen in the desktop's colour,
    // holds the focus and counts key presses. It is set up before the saver starts, so that it
    // lies underneath and would show a gap or receive a stray key.
    const xcb_window_t below = FDesk.CreateWindow(FDesk.Root(), 0, 0, ScreenWidth, ScreenHeight);
    FDesk.Paint(below, DesktopColour);
    FDesk.Watch(below, XCB_EVENT_MASK_KEY_PRESS);
    FDesk.Focus(below);
    ASSERT_NO_FATAL_FAILURE(StartSaverForInput());
    const pid_t first = WaitForStart(1);
    ASSERT_NE(first, 0);
    ExpectPictureCoversTheScreen();

    ASSERT_EQ(::kill(first, SIGKILL), 0);
    // Grabbed right after the kill and without polling, since even a brief sight of the desktop is
    // a failure.
    EXPECT_EQ(CountOf(Screen(), DesktopColour), 0);
    FDesk.TapKey('a');
    EXPECT_EQ(FDesk.CountKeyPresses(below, KeyTravel), 0) << "a key reached the window below";
    const pid_t second = WaitForStart(2);
    ASSERT_NE(second, 0);
    EXPECT_NE(second, first);
    EXPECT_TRUE(ProcessAlive(second));
    EXPECT_EQ(CountOf(Screen(), DesktopColour), 0);
    // The key asked for the password, as any input to the saver does.
    const xcb_window_t prompt = WaitForDialogInFront(PromptTitle, {DesktopColour});
    ASSERT_NE(prompt, XCB_WINDOW_NONE);
    EXPECT_TRUE(PictureMovesBeside(prompt));
    TypeLine(Password);
    ExpectEndedCleanly();
    // Counted again at the end, so that the letters of the password are covered as well as the
    // first key.
    EXPECT_EQ(FDesk.CountKeyPresses(below, KeyTravel), 0);
}

TEST_F(HostedRunTest, AProgramThatKeepsFailingIsStartedAgainAtABoundedRate) {
    RequirePassword(Password);
    // Rewriting the file keeps its mode, so it stays executable. Each run records its pid and
    // fails at once.
    std::ofstream(FWrapper) << "#!/bin/sh\necho $$ >> " << FStarts << "\nexit 3\n";
    ASSERT_NO_FATAL_FAILURE(StartSaverForInput());
    ASSERT_NE(WaitForStart(1), 0);
    constexpr auto Watched = 4s;
    const auto end = Clock::now() + Watched;
    int uncovered = 0;
    // The screen is grabbed without a pause for the whole time, so that a gap between two starts
    // has many chances to be seen.
    while (Clock::now() < end)
        uncovered += CountOf(Screen(), DesktopColour) > 0 ? 1 : 0;
    const std::size_t starts = Starts().size();
    EXPECT_EQ(uncovered, 0);
    // The first start, the quick retries, then at most one a second.
    EXPECT_GE(starts, 5u);
    // At one a second, four seconds hold at most five starts, counting both ends. With the first
    // start and three quick retries that makes 9; fewer than 5 would mean that the slow retries
    // never came.
    EXPECT_LE(starts, 1u + 3u + 5u);
    EXPECT_TRUE(FProgram->Running()) << "the saver ended with its program";
    // The saver must still hold the input while its program keeps failing, not merely keep
    // running.
    EXPECT_EQ(FDesk.Cardinal(FSaver, InputProperty), InputHeld);
}

TEST_F(HostedRunTest, TheProgramEndsWithAKilledHost) {
    ASSERT_NO_FATAL_FAILURE(StartSaverForInput());
    // The pid is noted while the host still lives, as the program is followed by it after the
    // kill.
    const pid_t program = WaitForStart(1);
    ASSERT_NE(program, 0);
    FProgram->Kill();
    EXPECT_TRUE(PollUntil([&] { return !ProcessAlive(program); }, EndLimit))
        << "the display program outlives its host";
}

TEST_F(HostedRunTest, WithoutAnInstalledProgramTheRunStaysBlackAndLocked) {
    RequirePassword(Password);
    FCommand = {HOST_EXECUTABLE, (FDirectory / "missing.xml").string()};
    ASSERT_NO_FATAL_FAILURE(StartSaverForInput());
    const ScreenPixels screen = Screen();
    // Every pixel must be black in a single grab: with no program to wait for, the saver's own
    // cover is all there is to see.
    EXPECT_EQ(CountOf(screen, 0), static_cast<std::int64_t>(screen.Pixels.size()));
    const xcb_window_t prompt = OpenPrompt({DesktopColour});
    ASSERT_NE(prompt, XCB_WINDOW_NONE);
    TypeLine(Password);
    ExpectEndedCleanly();
    const ProgramResult result = FProgram->Kill();
    EXPECT_NE(result.err.find("missing.xml"), std::string::npos) << result.err;
    // One line break means one line of errors, so the missing description is reported once and not
    // again for each retry.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
}

} // namespace
