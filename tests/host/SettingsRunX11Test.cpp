// SPDX-License-Identifier: GPL-2.0-or-later
// The host's settings run on a display, as the page starts it: "/c" opens
// the program's dialog owned by the foreground window, and what OK stored
// is on the command line of the program that the next "/p" runs.
#include "tests/support/Poll.h"
#include "tests/support/ProcessTree.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempHive.h"
#include "tests/support/TestDesk.h"
#include "tests/support/Xvfb.h"

#include <filesystem>
#include <memory>
#include <sys/wait.h>

namespace {

using namespace std::chrono_literals;
using Words = std::vector<std::string>;

constexpr char PopSquaresDescription[] = "/usr/share/xscreensaver/config/popsquares.xml";
constexpr char PopSquaresProgram[] = "/usr/libexec/xscreensaver/popsquares";
constexpr char PopSquaresKey[] = "Software\\Halvane\\Display programs\\popsquares";
constexpr char DialogTitle[] = "Pop Squares Settings";
constexpr char ErrorTitle[] = "Tumblewick!";
constexpr char DisabledProperty[] = "_TUMBLEWICK_DISABLED";
constexpr std::uint32_t KeyEscape = 0xFF1B;
constexpr std::uint32_t KeyEnd = 0xFF57;
constexpr std::uint32_t KeyUp = 0xFF52;

class SettingsRunX11Test : public TempHive {
protected:
    void SetUp() override {
        TempHive::SetUp();
        ASSERT_NO_FATAL_FAILURE(FXvfb.Start());
        ASSERT_NO_FATAL_FAILURE(FDesk.Connect());
    }
    void TearDown() override {
        FHost.reset();
        FXvfb.Stop();
        TempHive::TearDown();
    }

    // Starts the host for the description (popsquares's unless told) with
    // the switch words.
    void StartHost(const Words &words, const std::string &description = PopSquaresDescription) {
        Words arguments{description};
        arguments.insert(arguments.end(), words.begin(), words.end());
        FHost = std::make_unique<RunningProgram>(HOST_EXECUTABLE, arguments);
    }

    // The top-level window titled title once it shows; none after a while.
    xcb_window_t WaitForWindow(const char *title) {
        std::optional<xcb_window_t> window;
        PollUntil(
            [&] {
                window = FDesk.FindTopLevel(title);
                return window && FDesk.Viewable(*window);
            },
            8s);
        return window.value_or(XCB_WINDOW_NONE);
    }

    // Opens the dialog with "/c" while owner has the focus; its window once
    // it shows.
    xcb_window_t OpenDialog(xcb_window_t owner) {
        FDesk.Focus(owner);
        StartHost({"/c"});
        return WaitForWindow(DialogTitle);
    }

    void ExpectNormalEnd() {
        const std::optional<ProgramResult> result = FHost->WaitForEnd(8s);
        ASSERT_TRUE(result) << "still running";
        ASSERT_TRUE(WIFEXITED(result->status)) << result->err;
        EXPECT_EQ(WEXITSTATUS(result->status), 0) << result->err;
    }

    // The command line of the program that "/p" runs in a window of the
    // test's, after the program's own path.
    Words PreviewArguments() {
        const xcb_window_t window = FDesk.CreateWindow(FDesk.Root(), 0, 0, 160, 120);
        StartHost({"/p", std::to_string(window)});
        std::optional<pid_t> program;
        PollUntil(
            [&] {
                return (program = DescendantRunning(FHost->Process(), PopSquaresProgram))
                    .has_value();
            },
            8s);
        if (!program) {
            ADD_FAILURE() << "the program does not run";
            return {};
        }
        Words words = CommandLineOf(*program);
        FDesk.Destroy(window);
        if (!words.empty())
            words.erase(words.begin());
        return words;
    }

    Xvfb FXvfb;
    TestDesk FDesk;
    std::unique_ptr<RunningProgram> FHost;
};

TEST_F(SettingsRunX11Test, OkStoresTheChangedValuesAndTheNextPreviewPassesThem) {
    const xcb_window_t owner = FDesk.CreateWindow(FDesk.Root(), 10, 10, 400, 300);
    const xcb_window_t dialog = OpenDialog(owner);
    ASSERT_NE(dialog, static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    EXPECT_EQ(FDesk.TransientFor(dialog), owner);
    EXPECT_EQ(FDesk.Cardinal(owner, DisabledProperty), 1u);

    // The frame rate, the first control, to its highest: no delay; then one
    // subdivision more, and Enter for OK.
    FDesk.Focus(dialog);
    FDesk.TapKey(KeyEnd);
    FDesk.TapKey(KeyTab);
    FDesk.TapKey(KeyUp);
    FDesk.TapKey(KeyReturn);
    ExpectNormalEnd();
    EXPECT_EQ(FDesk.Cardinal(owner, DisabledProperty), std::nullopt);
    EXPECT_EQ(FDesk.FocusWindow(), owner);

    const Words arguments = PreviewArguments();
    const Words chosen{"--delay", "0", "--subdivision", "6"};
    ASSERT_GE(arguments.size(), chosen.size());
    EXPECT_EQ(Words(arguments.end() - static_cast<std::ptrdiff_t>(chosen.size()), arguments.end()),
              chosen);
    EXPECT_EQ(std::count(arguments.begin(), arguments.end(), "--root"), 0);
}

TEST_F(SettingsRunX11Test, EscStoresNothingAndThePreviewRunsWithTheProgramsDefaults) {
    const xcb_window_t owner = FDesk.CreateWindow(FDesk.Root(), 10, 10, 400, 300);
    const xcb_window_t dialog = OpenDialog(owner);
    ASSERT_NE(dialog, static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    FDesk.Focus(dialog);
    FDesk.TapKey(KeyEnd);
    FDesk.TapKey(KeyEscape);
    ExpectNormalEnd();
    EXPECT_FALSE(KeyExists(PopSquaresKey));

    const Words arguments = PreviewArguments();
    for (const char *chosen : {"--delay", "--subdivision", "--bg", "--fg", "--twitch", "--fps"})
        EXPECT_EQ(std::count(arguments.begin(), arguments.end(), chosen), 0) << chosen;
}

TEST_F(SettingsRunX11Test, WithoutASwitchTheDialogIsOwnedByNoWindow) {
    const xcb_window_t other = FDesk.CreateWindow(FDesk.Root(), 10, 10, 400, 300);
    FDesk.Focus(other);
    StartHost({});
    const xcb_window_t dialog = WaitForWindow(DialogTitle);
    ASSERT_NE(dialog, static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    EXPECT_EQ(FDesk.TransientFor(dialog), static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    EXPECT_EQ(FDesk.Cardinal(other, DisabledProperty), std::nullopt);
    FDesk.RequestClose(dialog);
    ExpectNormalEnd();
    EXPECT_FALSE(KeyExists(PopSquaresKey));
}

// The same description, but in a folder where no installed program is
// looked for.
TEST_F(SettingsRunX11Test, ADescriptionOfNoInstalledProgramShowsAnErrorBox) {
    const std::filesystem::path elsewhere = FDirectory / "popsquares.xml";
    std::filesystem::copy_file(PopSquaresDescription, elsewhere);
    StartHost({"/c"}, elsewhere.string());
    const xcb_window_t box = WaitForWindow(ErrorTitle);
    ASSERT_NE(box, static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    EXPECT_EQ(FDesk.FindTopLevel(DialogTitle), std::nullopt);
    FDesk.Focus(box);
    FDesk.TapKey(KeyReturn);
    ExpectNormalEnd();
    EXPECT_FALSE(KeyExists(PopSquaresKey));
}

} // namespace
