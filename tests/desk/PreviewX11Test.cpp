// SPDX-License-Identifier: GPL-2.0-or-later
// The page comes up with the stored choice and runs it as a live preview in
// the monitor's screen; another choice ends that run and starts the next;
// a preview that ends by itself leaves the box black; closing the page
// leaves no saver behind.
#include "tests/desk/PageFixture.h"
#include "tests/support/Poll.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

constexpr std::uint32_t Black = 0x000000;

bool AllBlack(const ScreenPixels &pixels) {
    return !pixels.Pixels.empty() &&
           std::all_of(pixels.Pixels.begin(), pixels.Pixels.end(),
                       [](std::uint32_t pixel) { return pixel == Black; });
}

std::string BoxId(xcb_window_t box) {
    return std::to_string(box);
}

TEST_F(PageTest, TheStoredSaverRunsAsAMovingPreviewInTheBox) {
    StoreText(DesktopKey, "SCRNSAVE.EXE", "c:\\windows\\system\\tumblewick.scr");
    ASSERT_NE(StartPage(), static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    const xcb_window_t box = PreviewBox();
    ASSERT_NE(box, static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    const std::optional<ChildProcess> preview = WaitForChild("/p", BoxId(box));
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->Arguments[0], (FDrive / "WINDOWS" / "SYSTEM" / "TUMBLEWICK.SCR").string());
    ASSERT_TRUE(PollUntil([&] { return FDesk.Children(box).size() == 1; }, 10s));

    // The picture moves: the box shows something, and not the same twice.
    ScreenPixels first;
    ASSERT_TRUE(PollUntil(
        [&] {
            first = GrabBox(box);
            return !AllBlack(first);
        },
        10s));
    EXPECT_TRUE(PollUntil([&] { return GrabBox(box) != first; }, 10s));

    FDesk.RequestClose(FPageWindow);
    ASSERT_TRUE(FPage->WaitForEnd(10s));
    EXPECT_FALSE(ProcessAlive(preview->Pid));
}

TEST_F(PageTest, AnotherChoiceEndsThePreviewAndStartsTheNext) {
    StoreText(DesktopKey, "SCRNSAVE.EXE", OurSaver);
    ASSERT_NE(StartPage(), static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    const std::optional<ChildProcess> ours = WaitForChild("/p", BoxId(PreviewBox()));
    ASSERT_TRUE(ours);

    // The list: (None), RECORDER, TUMBLEWICK. The tabs have the focus first.
    FDesk.Focus(FPageWindow);
    FDesk.TapKey(KeyTab);
    FDesk.TapKey(KeyUp);
    EXPECT_TRUE(PollUntil([&] { return !ProcessAlive(ours->Pid); }, 10s));
    const std::optional<pid_t> recorder = WaitForRecorded("/p " + BoxId(PreviewBox()));
    ASSERT_TRUE(recorder);

    // The recording saver keeps running without its window: it is ended.
    FDesk.TapKey(KeyDown);
    EXPECT_TRUE(PollUntil([&] { return !ProcessAlive(*recorder); }, 10s));
    const std::optional<ChildProcess> again = WaitForChild("/p", BoxId(PreviewBox()));
    ASSERT_TRUE(again);
    EXPECT_NE(again->Pid, ours->Pid);

    // (None): no preview at all, and a black box.
    FDesk.TapKey(KeyUp);
    FDesk.TapKey(KeyUp);
    EXPECT_TRUE(PollUntil([&] { return Children().empty(); }, 10s));
    EXPECT_TRUE(PollUntil([&] { return AllBlack(GrabBox(PreviewBox())); }, 10s));
}

TEST_F(PageTest, APreviewThatEndsByItselfLeavesTheBoxBlack) {
    StoreText(DesktopKey, "SCRNSAVE.EXE", OurSaver);
    ASSERT_NE(StartPage(), static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    const xcb_window_t box = PreviewBox();
    const std::optional<ChildProcess> preview = WaitForChild("/p", BoxId(box));
    ASSERT_TRUE(preview);
    ASSERT_TRUE(PollUntil([&] { return !AllBlack(GrabBox(box)); }, 10s));
    ASSERT_EQ(kill(preview->Pid, SIGKILL), 0);
    EXPECT_TRUE(PollUntil([&] { return AllBlack(GrabBox(box)); }, 10s));
    EXPECT_TRUE(PollUntil([&] { return Children().empty(); }, 10s));
}

TEST_F(PageTest, AKilledPageTakesItsSaversWithIt) {
    StoreText(DesktopKey, "SCRNSAVE.EXE", RecordingSaver);
    ASSERT_NE(StartPage(), static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    const std::optional<pid_t> preview = WaitForRecorded("/p " + BoxId(PreviewBox()));
    ASSERT_TRUE(preview);
    ASSERT_TRUE(ProcessAlive(*preview));
    FPage->Kill();
    EXPECT_TRUE(PollUntil([&] { return !ProcessAlive(*preview); }, 10s));
}

TEST_F(PageTest, ScreenshotOfThePage) {
    StoreText(DesktopKey, "SCRNSAVE.EXE", OurSaver);
    ASSERT_NE(StartPage(), static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    const xcb_window_t box = PreviewBox();
    ASSERT_TRUE(WaitForChild("/p", BoxId(box)));
    ASSERT_TRUE(PollUntil([&] { return !AllBlack(GrabBox(box)); }, 10s));
    EXPECT_TRUE(SaveScreenshot("settings-page.png"));
}

} // namespace
