// SPDX-License-Identifier: GPL-2.0-or-later
// The page's buttons drive the chosen saver through its command line:
// Settings... (/c) owned by the page, which stays disabled meanwhile,
// Preview (/s) with the little preview stopped, Change... (/a with the
// page's window); every saver alike, and a saver that cannot start is
// reported.
#include "tests/desk/PageFixture.h"
#include "tests/support/Poll.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr char ConfigTitle[] = "Tumblewick Configuration";
constexpr char ChangeTitle[] = "Change Password";
constexpr char DisabledProperty[] = "_TUMBLEWICK_DISABLED";

class ButtonsTest : public PageTest {
protected:
    // The top-level window with title, once it shows.
    std::optional<xcb_window_t> WaitForTopLevel(const std::string &title) {
        std::optional<xcb_window_t> window;
        PollUntil(
            [&] {
                window = FDesk.FindTopLevel(title);
                return window && FDesk.Viewable(*window);
            },
            10s);
        return window;
    }
    // The preview's process, once it runs in the box as it is now.
    std::optional<ChildProcess> Preview() {
        return WaitForChild("/p", std::to_string(PreviewBox()));
    }
    // The page's children that were given the switch.
    long CountWith(const std::string &switchWord) {
        const std::vector<ChildProcess> children = Children();
        return std::count_if(children.begin(), children.end(), [&](const ChildProcess &child) {
            return std::find(child.Arguments.begin(), child.Arguments.end(), switchWord) !=
                   child.Arguments.end();
        });
    }
    bool Gone(const std::string &title) {
        return PollUntil(
            [&] {
                const auto window = FDesk.FindTopLevel(title);
                return !window || !FDesk.Viewable(*window);
            },
            10s);
    }
};

TEST_F(ButtonsTest, SettingsRunsTheSaversDialogOwnedByTheDisabledPage) {
    StoreText(DesktopKey, "SCRNSAVE.EXE", OurSaver);
    ASSERT_NE(StartPage(), static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    const std::optional<ChildProcess> before = Preview();
    ASSERT_TRUE(before);

    Accelerator('t');
    const std::optional<xcb_window_t> dialog = WaitForTopLevel(ConfigTitle);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(WaitForChild("/c", ""));
    EXPECT_EQ(FDesk.TransientFor(*dialog), FPageWindow);
    EXPECT_TRUE(
        PollUntil([&] { return FDesk.Cardinal(FPageWindow, DisabledProperty) == 1u; }, 10s));
    // The preview goes on meanwhile, and the disabled page takes no keys:
    // this Esc would close it.
    EXPECT_TRUE(ProcessAlive(before->Pid));
    FDesk.Focus(FPageWindow);
    FDesk.TapKey(KeyEscape);

    FDesk.Focus(*dialog);
    FDesk.TapKey(KeyEscape);
    ASSERT_TRUE(Gone(ConfigTitle));
    EXPECT_TRUE(PollUntil(
        [&] { return FDesk.Cardinal(FPageWindow, DisabledProperty) == std::nullopt; }, 10s));
    EXPECT_TRUE(FPage->Running());
    EXPECT_TRUE(FDesk.Viewable(FPageWindow));
    // The preview starts again, with the settings as the dialog left them.
    EXPECT_TRUE(PollUntil([&] { return !ProcessAlive(before->Pid); }, 10s));
    const std::optional<ChildProcess> after = Preview();
    ASSERT_TRUE(after);
    EXPECT_NE(after->Pid, before->Pid);
}

TEST_F(ButtonsTest, ASettingsDialogThatIsKilledGivesThePageBack) {
    StoreText(DesktopKey, "SCRNSAVE.EXE", OurSaver);
    ASSERT_NE(StartPage(), static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    Accelerator('t');
    const std::optional<ChildProcess> settings = WaitForChild("/c", "");
    ASSERT_TRUE(settings);
    ASSERT_TRUE(
        PollUntil([&] { return FDesk.Cardinal(FPageWindow, DisabledProperty) == 1u; }, 10s));
    ASSERT_EQ(kill(settings->Pid, SIGKILL), 0);
    EXPECT_TRUE(PollUntil(
        [&] { return FDesk.Cardinal(FPageWindow, DisabledProperty) == std::nullopt; }, 10s));
    FDesk.Focus(FPageWindow);
    FDesk.TapKey(KeyEscape);
    EXPECT_TRUE(FPage->WaitForEnd(10s));
}

TEST_F(ButtonsTest, ASaverBehindAWrapperEndsWithAKilledPage) {
    // A wrapper script that runs the real saver without exec, as people
    // write them.
    const fs::path wrapper = FDrive / "WINDOWS" / "WRAPPED.SCR";
    std::ofstream(wrapper) << "#!/bin/sh\n\"" << TUMBLEWICK_EXECUTABLE << "\" \"$@\"\n";
    fs::permissions(wrapper, fs::perms::owner_all);
    StoreText(DesktopKey, "SCRNSAVE.EXE", "C:\\WINDOWS\\WRAPPED.SCR");
    ASSERT_NE(StartPage(), static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    Accelerator('t');
    const std::optional<xcb_window_t> dialog = WaitForTopLevel(ConfigTitle);
    ASSERT_TRUE(dialog);
    ASSERT_EQ(kill(FPage->Process(), SIGKILL), 0);
    EXPECT_TRUE(Gone(ConfigTitle));
}

TEST_F(ButtonsTest, PreviewRunsTheFullScreenSaverAndThePreviewComesBackAfterAKey) {
    StoreText(DesktopKey, "SCRNSAVE.EXE", OurSaver);
    ASSERT_NE(StartPage(), static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    const std::optional<ChildProcess> before = Preview();
    ASSERT_TRUE(before);

    Accelerator('v');
    const std::optional<ChildProcess> test = WaitForChild("/s", "");
    ASSERT_TRUE(test);
    EXPECT_TRUE(PollUntil([&] { return !ProcessAlive(before->Pid); }, 10s));
    // Its window covers the whole screen.
    ASSERT_TRUE(PollUntil(
        [&] {
            const auto top = FDesk.Geometry(FDesk.TopmostTopLevel());
            return top && top->Width == 1024 && top->Height == 768;
        },
        10s));
    EXPECT_EQ(CountWith("/p"), 0);

    // A key ends the saver once it has the keyboard.
    EXPECT_TRUE(PollUntil(
        [&] {
            FDesk.TapKey('x');
            return !ProcessAlive(test->Pid);
        },
        10s));
    const std::optional<ChildProcess> after = Preview();
    ASSERT_TRUE(after);
    EXPECT_NE(after->Pid, before->Pid);
}

TEST_F(ButtonsTest, ChangeRunsThePasswordChangeParentedToThePage) {
    StoreText(DesktopKey, "SCRNSAVE.EXE", OurSaver);
    ASSERT_NE(StartPage(), static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    // Disabled until "Password protected" is checked, which an accelerator
    // does a moment later, as a click.
    Accelerator('c');
    Accelerator('p');
    std::optional<xcb_window_t> dialog;
    ASSERT_TRUE(PollUntil(
        [&] {
            Accelerator('c');
            dialog = FDesk.FindTopLevel(ChangeTitle);
            return dialog && FDesk.Viewable(*dialog);
        },
        10s));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(FDesk.TransientFor(*dialog), FPageWindow);
    const std::optional<ChildProcess> change = WaitForChild("/a", std::to_string(FPageWindow));
    ASSERT_TRUE(change);
    EXPECT_EQ(CountWith("/a"), 1);
    FDesk.Focus(*dialog);
    FDesk.TapKey(KeyEscape);
    EXPECT_TRUE(Gone(ChangeTitle));
    EXPECT_TRUE(PollUntil([&] { return !ProcessAlive(change->Pid); }, 10s));
}

TEST_F(ButtonsTest, EverySaverIsDrivenByTheSameCommandLine) {
    StoreText(DesktopKey, "SCRNSAVE.EXE", RecordingSaver);
    ASSERT_NE(StartPage(), static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    const std::string firstBox = std::to_string(PreviewBox());
    ASSERT_TRUE(WaitForRecorded("/p " + firstBox));

    Accelerator('t');
    ASSERT_TRUE(WaitForRecorded("/c"));
    EndRecordedRuns();
    // Its settings closed: the preview starts again in a new box window.
    std::string secondBox;
    ASSERT_TRUE(PollUntil(
        [&] {
            secondBox = std::to_string(PreviewBox());
            return secondBox != firstBox && WaitForRecorded("/p " + secondBox);
        },
        10s));

    Accelerator('v');
    ASSERT_TRUE(WaitForRecorded("/s"));
    // The test ends at once; "Password protected" is checked a moment after
    // its accelerator, and Change... works only then.
    Accelerator('p');
    const std::string change = "/a " + std::to_string(FPageWindow);
    ASSERT_TRUE(PollUntil(
        [&] {
            Accelerator('c');
            const std::vector<std::string> lines = Recorded();
            return std::any_of(lines.begin(), lines.end(), [&](const std::string &line) {
                return line.ends_with(" " + change);
            });
        },
        10s));
    std::vector<std::string> calls;
    for (const std::string &line : Recorded())
        calls.push_back(line.substr(line.find(' ') + 1));
    // After the test, the preview again in a third box window, then the change.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0], "/p " + firstBox);
    EXPECT_EQ(calls[1], "/c");
    EXPECT_EQ(calls[2], "/p " + secondBox);
    EXPECT_EQ(calls[3], "/s");
    EXPECT_TRUE(calls[4].starts_with("/p ") && calls[4] != calls[2]);
    EXPECT_EQ(calls[5], change);
}

TEST_F(ButtonsTest, ASaverThatCannotStartIsReportedAndThePageGoesOn) {
    std::ofstream(FDrive / "WINDOWS" / "SYSTEM" / "BROKEN.SCR") << "not a program\n";
    StoreText(DesktopKey, "SCRNSAVE.EXE", "C:\\WINDOWS\\SYSTEM\\BROKEN.SCR");
    ASSERT_NE(StartPage(), static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    Accelerator('t');
    // The error box carries the page's title too.
    std::optional<xcb_window_t> box;
    ASSERT_TRUE(PollUntil(
        [&] {
            for (const xcb_window_t window : FDesk.Children(FDesk.Root())) {
                if (window != FPageWindow && FDesk.Viewable(window) &&
                    FDesk.Title(window) == PageTitle)
                    box = window;
            }
            return box.has_value();
        },
        10s));
    FDesk.Focus(*box);
    FDesk.TapKey(KeyReturn);
    EXPECT_TRUE(PollUntil([&] { return !FDesk.Viewable(*box); }, 10s));
    EXPECT_TRUE(FPage->Running());
    EXPECT_TRUE(Children().empty());
}

} // namespace
