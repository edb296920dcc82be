// SPDX-License-Identifier: GPL-2.0-or-later
// The cover beneath a screen lock, with a stand-in lock of the tests' own:
// it comes at the lock's first hold and only for the process it follows,
// keeps every pixel and every key away from the desktop when the lock's
// window goes, lets the next window of the process take the input, follows
// a grown screen, waits for a keyboard another client holds, and takes
// nothing with it when it goes.
#include "platform/session/ScreenCover.h"

#include "tests/session/StandInSaver.h"
#include "tests/support/Poll.h"
#include "tests/support/RecordingClient.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestDesk.h"
#include "tests/support/Xvfb.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t SaverProcess = 4242;
constexpr std::uint32_t RestartedProcess = 4243;
constexpr std::uint32_t OtherProcess = 5151;
constexpr std::uint32_t DesktopColour = 0x3366CC;
constexpr std::int16_t ScreenW = 1024;
constexpr std::int16_t ScreenH = 768;
constexpr auto Limit = 10s;
// Long enough for the cover to have done what it was going to.
constexpr auto Settle = 300ms;
// Typed right after the lock's window goes, as fast as XTest takes them.
constexpr int BurstKeys = 40;

class ScreenCoverTest : public XvfbTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(XvfbTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(FDesk.Connect());
        // Another program's window under the pointer, with the focus,
        // recording the keys it gets.
        FDesktop = FDesk.CreateWindow(FDesk.Root(), 0, 0, ScreenW, ScreenH);
        FDesk.Paint(FDesktop, DesktopColour);
        FDesk.Watch(FDesktop, XCB_EVENT_MASK_KEY_PRESS);
        FDesk.MovePointer(ScreenW / 2, ScreenH / 2);
        FDesk.Focus(FDesktop);
    }

    void TearDown() override {
        FCover.reset();
        XvfbTest::TearDown();
    }

    void Follow(std::uint32_t process) {
        FCover = std::make_unique<ScreenCover>(process, nullptr);
        ASSERT_TRUE(FCover->Connected());
    }

    bool WaitForHold(ScreenHold hold) {
        return PollUntil([&] { return FCover->Hold() == hold; }, Limit);
    }

    // A lock of SaverProcess that holds the input, with the cover beneath.
    std::unique_ptr<StandInSaver> Lock() {
        Follow(SaverProcess);
        auto saver = std::make_unique<StandInSaver>(SaverProcess);
        EXPECT_TRUE(saver->TakeInput(Limit));
        EXPECT_TRUE(WaitForHold(ScreenHold::Held));
        EXPECT_TRUE(PollUntil([&] { return Shown().size() == 3; }, Limit));
        return saver;
    }

    // The viewable top-level windows, the topmost last.
    std::vector<xcb_window_t> Shown() {
        std::vector<xcb_window_t> shown = FDesk.Children(FDesk.Root());
        std::erase_if(shown, [&](xcb_window_t window) { return !FDesk.Viewable(window); });
        return shown;
    }

    // The viewable window that is neither the desktop's nor one of those.
    xcb_window_t Cover(const std::vector<xcb_window_t> &savers = {}) {
        for (const xcb_window_t window : Shown()) {
            if (window != FDesktop &&
                std::find(savers.begin(), savers.end(), window) == savers.end())
                return window;
        }
        return XCB_WINDOW_NONE;
    }

    bool DesktopShows(std::uint16_t width = ScreenW, std::uint16_t height = ScreenH) {
        const ScreenPixels screen = FDesk.Grab(0, 0, width, height);
        return std::any_of(screen.Pixels.begin(), screen.Pixels.end(), [](std::uint32_t pixel) {
            return pixel != 0 && pixel != StandInColour;
        });
    }

    void TypeBurst() {
        for (int key = 0; key < BurstKeys; ++key)
            FDesk.TapKey('a');
    }

    int KeysOnTheDesktop() { return FDesk.CountKeyPresses(FDesktop, Settle); }

    // Once the lock's window is gone, the cover holds both grabs itself: a
    // probe's grabs are refused. The hold the lock published before it went
    // does not tell, and a probe that gets a grab lets go of it at once.
    bool WaitForTheCoverToHoldTheInput(xcb_window_t cover) {
        RecordingClient probe;
        probe.Connect();
        return PollUntil(
            [&] {
                if (Shown().back() != cover)
                    return false;
                const bool refused = probe.GrabKeyboard() == XCB_GRAB_STATUS_ALREADY_GRABBED &&
                                     probe.GrabPointer() == XCB_GRAB_STATUS_ALREADY_GRABBED;
                probe.Ungrab();
                return refused;
            },
            Limit);
    }

    TestDesk FDesk;
    xcb_window_t FDesktop = XCB_WINDOW_NONE;
    std::unique_ptr<ScreenCover> FCover;
};

TEST_F(ScreenCoverTest, ComesBeneathTheFollowedProcessAtItsFirstHold) {
    ASSERT_NO_FATAL_FAILURE(Follow(SaverProcess));
    StandInSaver saver(SaverProcess);
    EXPECT_TRUE(WaitForHold(ScreenHold::Waiting));
    // A window of another process that holds the input changes nothing.
    {
        StandInSaver other(OtherProcess);
        ASSERT_TRUE(other.TakeInput(Limit));
        std::this_thread::sleep_for(Settle);
        EXPECT_EQ(Shown(), (std::vector<xcb_window_t>{FDesktop, other.Window()}));
        EXPECT_EQ(FCover->Hold(), ScreenHold::Waiting);
    }
    ASSERT_TRUE(saver.TakeInput(Limit));
    EXPECT_TRUE(WaitForHold(ScreenHold::Held));
    ASSERT_TRUE(PollUntil([&] { return Shown().size() == 3; }, Limit));
    const std::vector<xcb_window_t> shown = Shown();
    EXPECT_EQ(shown.front(), FDesktop);
    EXPECT_EQ(shown.back(), saver.Window());
    EXPECT_EQ(FDesk.Geometry(shown[1])->Width, ScreenW);
    EXPECT_EQ(FDesk.Geometry(shown[1])->Height, ScreenH);
}

struct Going {
    const char *Name;
    void (*Go)(StandInSaver &);
};

void PrintTo(const Going &going, std::ostream *out) {
    *out << going.Name;
}

class CoverWhenTheLockGoes : public ScreenCoverTest, public ::testing::WithParamInterface<Going> {};

TEST_P(CoverWhenTheLockGoes, ShowsNoPixelAndLetsNoKeyThrough) {
    const auto saver = Lock();
    ASSERT_FALSE(DesktopShows());
    GetParam().Go(*saver);
    EXPECT_FALSE(DesktopShows());
    TypeBurst();
    EXPECT_FALSE(DesktopShows());
    EXPECT_EQ(KeysOnTheDesktop(), 0);
    EXPECT_TRUE(WaitForHold(ScreenHold::Held));
    ASSERT_TRUE(WaitForTheCoverToHoldTheInput(Cover()));
    // Nobody else gets the keyboard or the pointer.
    StandInSaver other(OtherProcess);
    EXPECT_FALSE(other.TakeInput(Settle));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CoverWhenTheLockGoes,
    ::testing::Values(Going{"Crash", [](StandInSaver &saver) { saver.Crash(); }},
                      Going{"WindowClosed", [](StandInSaver &saver) { saver.CloseWindow(); }}),
    [](const auto &row) { return std::string(row.param.Name); });

TEST_F(ScreenCoverTest, LetsTheFollowedProcessesNextWindowTakeTheInput) {
    auto saver = Lock();
    const xcb_window_t cover = Cover({saver->Window()});
    saver->Crash();
    ASSERT_TRUE(WaitForHold(ScreenHold::Held));
    ASSERT_TRUE(WaitForTheCoverToHoldTheInput(cover));
    EXPECT_EQ(Shown().back(), cover);
    // Another process's window that asks gets nothing.
    StandInSaver other(OtherProcess);
    EXPECT_FALSE(other.TakeInput(Settle));
    // The restarted process's window may ask before the cover follows it.
    StandInSaver restarted(RestartedProcess);
    FCover->Follow(RestartedProcess);
    ASSERT_TRUE(restarted.TakeInput(Limit));
    EXPECT_TRUE(WaitForHold(ScreenHold::Held));
    EXPECT_TRUE(PollUntil(
        [&] {
            const std::vector<xcb_window_t> shown = Shown();
            return shown.size() == 3 && shown[1] == cover && shown[2] == restarted.Window();
        },
        Limit));
    EXPECT_FALSE(DesktopShows());
}

TEST_F(ScreenCoverTest, KeepsAWindowOfAnotherProgramBelowWhileNoLockHolds) {
    auto saver = Lock();
    const xcb_window_t cover = Cover({saver->Window()});
    saver->Crash();
    ASSERT_TRUE(WaitForHold(ScreenHold::Held));
    const xcb_window_t popup = FDesk.CreateWindow(FDesk.Root(), 10, 10, 200, 200);
    EXPECT_TRUE(PollUntil([&] { return Shown().back() == cover; }, Limit));
    EXPECT_TRUE(FDesk.Viewable(popup));
}

TEST_F(ScreenCoverTest, CoversAScreenThatGrows) {
    constexpr std::uint16_t SmallW = 800;
    constexpr std::uint16_t SmallH = 600;
    RunProgram("xrandr", {"--fb", std::to_string(SmallW) + "x" + std::to_string(SmallH)});
    ASSERT_EQ(FDesk.Geometry(FDesk.Root())->Width, SmallW);
    const auto saver = Lock();
    const ProgramResult grown =
        RunProgram("xrandr", {"--fb", std::to_string(ScreenW) + "x" + std::to_string(ScreenH)});
    ASSERT_EQ(FDesk.Geometry(FDesk.Root())->Width, ScreenW) << grown.err;
    // The lock itself stays small here: what shows around it is the cover.
    EXPECT_TRUE(PollUntil([&] { return !DesktopShows(); }, Limit));
}

TEST_F(ScreenCoverTest, TakesTheInputOnceAnotherClientLetsGo) {
    auto saver = Lock();
    FCover->Follow(RestartedProcess);
    // The next window asks, so the cover lets go; another client is quicker.
    StandInSaver restarted(RestartedProcess);
    auto other = std::make_unique<StandInSaver>(OtherProcess);
    saver->Crash();
    ASSERT_TRUE(other->TakeInput(Limit));
    restarted.Crash();
    EXPECT_TRUE(WaitForHold(ScreenHold::Waiting));
    std::this_thread::sleep_for(Settle);
    EXPECT_EQ(FCover->Hold(), ScreenHold::Waiting);
    other.reset();
    EXPECT_TRUE(WaitForHold(ScreenHold::Held));
}

TEST_F(ScreenCoverTest, GoesWithScreenAndInputWhenDone) {
    auto saver = Lock();
    saver->Crash();
    ASSERT_TRUE(WaitForHold(ScreenHold::Held));
    FCover.reset();
    EXPECT_TRUE(PollUntil([&] { return Shown() == std::vector<xcb_window_t>{FDesktop}; }, Limit));
    StandInSaver other(OtherProcess);
    EXPECT_TRUE(other.TakeInput(Limit));
}

} // namespace
