// SPDX-License-Identifier: GPL-2.0-or-later
// The saver that requires the password, as a screen lock, probed as a person
// at the keyboard and as any other program on the display: close requests
// from outside, a destroyed window, another client's grabs, keys typed as
// it starts, and a screen that grows while it runs. The other program's
// window records what input reaches it.
#include "tests/shell/SaverFixture.h"
#include "tests/support/Poll.h"
#include "tests/support/RecordingClient.h"

#include <algorithm>
#include <functional>
#include <sys/wait.h>

namespace {

using namespace std::chrono_literals;

constexpr char Password[] = "sesame42";
constexpr std::uint32_t PictureColour = 0x00FF40;
constexpr std::uint32_t DesktopColour = 0x3060A0;
// The flood goes on this long after the saver holds the input.
constexpr auto FloodAfterHeld = 500ms;
// A grab not had for this long is reported.
constexpr auto ReportAfter = 1500ms;

class LockTest : public SaverTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SaverTest::SetUp());
        // Black around a picture of one colour: neither is the desktop's.
        StoreSetting("EraseBkgd", "1");
        StorePicture(40, 30, PictureColour);
        ASSERT_NO_FATAL_FAILURE(RequirePassword(Password));
        FDesk.Paint(FDesk.Root(), DesktopColour);
        ASSERT_NO_FATAL_FAILURE(FOther.Connect());
    }

    // Starts the saver and types one key after another, as a person who
    // types while it starts (or starts again), until it holds the input
    // and a while after. What the other program received meanwhile.
    std::vector<RecordedEvent> StartWhileTyping() {
        std::vector<RecordedEvent> received;
        Start({"/s"});
        const auto limit = Clock::now() + WindowLimit;
        std::optional<Clock::time_point> heldSince;
        while (Clock::now() < limit && (!heldSince || Clock::now() - *heldSince < FloodAfterHeld)) {
            FDesk.TapKey('a');
            const std::vector<RecordedEvent> events = FOther.Take();
            received.insert(received.end(), events.begin(), events.end());
            if (FSaver == XCB_WINDOW_NONE)
                FSaver = FDesk.FindTopLevel(SaverCaption).value_or(XCB_WINDOW_NONE);
            if (!heldSince && FSaver != XCB_WINDOW_NONE &&
                FDesk.Cardinal(FSaver, InputProperty) == InputHeld)
                heldSince = Clock::now();
        }
        EXPECT_TRUE(heldSince) << "the saver never holds the input";
        return received;
    }

    // The number of pixels of colour on the whole screen.
    std::int64_t ShownOf(std::uint32_t colour, std::uint16_t width, std::uint16_t height) {
        return SpreadOf(FDesk.Grab(0, 0, width, height), colour).Count;
    }

    RecordingClient FOther;
};

// A close request that another program may send.
struct OutsideClose {
    const char *name;
    std::function<void(SaverTest &)> act;
};

void PrintTo(const OutsideClose &close, std::ostream *stream) {
    *stream << close.name;
}

class OutsideCloseTest : public LockTest, public ::testing::WithParamInterface<OutsideClose> {};

// A close request from outside is the user's request to close: the prompt
// comes, and only the password ends the run.
TEST_P(OutsideCloseTest, BringsThePromptAndOnlyThePasswordEndsTheRun) {
    ASSERT_NO_FATAL_FAILURE(StartSaverForInput());
    GetParam().act(*this);
    ASSERT_NE(WaitForDialogInFront(PromptTitle, {PictureColour, DesktopColour}), XCB_WINDOW_NONE);
    EXPECT_TRUE(FProgram->Running());
    TypeLine(Password);
    ExpectEndedCleanly();
}

const OutsideClose CloseMessage{"WmClose", [](SaverTest &t) { t.SendToSaver(WM_CLOSE, 0); }};
const OutsideClose SystemClose{"SysCommandClose",
                               [](SaverTest &t) { t.SendToSaver(WM_SYSCOMMAND, SC_CLOSE); }};
const OutsideClose DeleteWindow{"WmDeleteWindow", [](SaverTest &t) { t.RequestSaverClose(); }};

std::string CloseName(const ::testing::TestParamInfo<OutsideClose> &info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Lock, OutsideCloseTest,
                         ::testing::Values(CloseMessage, SystemClose, DeleteWindow), CloseName);

// Destroyed by another program, the lock fails: an exit code that says so,
// so that whoever started it starts it again.
TEST_F(LockTest, ADestroyedWindowEndsTheRunAsAFailure) {
    ASSERT_NO_FATAL_FAILURE(StartSaverForInput());
    DestroySaverWindow();
    const auto code = ExitCode();
    ASSERT_TRUE(code.has_value());
    EXPECT_NE(*code, 0);
}

// Keys typed while the saver starts reach the window below only until the
// saver takes the keyboard, which it does before it maps its window.
TEST_F(LockTest, NoKeyTypedAtTheStartReachesTheWindowBelowOnceTheSaverShows) {
    const xcb_window_t below = FOther.CreateWindow(0, 0, ScreenWidth, ScreenHeight, DesktopColour);
    const std::vector<RecordedEvent> received = StartWhileTyping();
    ASSERT_NE(FSaver, XCB_WINDOW_NONE);
    const auto mapped = std::find_if(received.begin(), received.end(), [&](const RecordedEvent &e) {
        return e.Type == XCB_MAP_NOTIFY && e.Window == FSaver;
    });
    ASSERT_NE(mapped, received.end()) << "the saver's window was never seen mapped";
    EXPECT_EQ(CountOf({mapped, received.end()}, XCB_KEY_PRESS, below), 0);
}

// Keys typed while the saver starts open the prompt only over the saver's
// painted screen: nothing of what lay below shows beside the prompt, and
// the picture moves there.
TEST_F(LockTest, KeysTypedAtTheStartOpenThePromptOverThePaintedSaver) {
    FOther.CreateWindow(0, 0, ScreenWidth, ScreenHeight, DesktopColour);
    StartWhileTyping();
    const xcb_window_t prompt = WaitForDialogInFront(PromptTitle, {PictureColour, DesktopColour});
    ASSERT_NE(prompt, XCB_WINDOW_NONE);
    EXPECT_EQ(SpreadOf(ScreenBeside(prompt), DesktopColour).Count, 0);
    EXPECT_TRUE(PictureMovesBeside(prompt)) << "the saver is not painted behind the prompt";
}

// Which input device another program holds as the saver starts.
enum class Held { Keyboard, Pointer };

class HeldElsewhereTest : public LockTest,
                          public ::testing::WithParamInterface<std::tuple<Held, Desktop>> {
protected:
    std::uint8_t GrabHeld() {
        return std::get<0>(GetParam()) == Held::Keyboard ? FOther.GrabKeyboard()
                                                         : FOther.GrabPointer();
    }
};

// While another program holds the keyboard or the pointer, the saver does
// not show as a lock and says why, once; once the other lets go, it takes
// both, and then neither the other program nor a window manager's key
// binding gets any input.
TEST_P(HeldElsewhereTest, NoLockShowsUntilTheOtherLetsGoThenBothAreHeld) {
    ASSERT_NO_FATAL_FAILURE(SetUpDesktop(std::get<1>(GetParam())));
    const xcb_window_t other = FOther.CreateWindow(50, 50, 200, 150, DesktopColour);
    ASSERT_EQ(GrabHeld(), XCB_GRAB_STATUS_SUCCESS);
    ASSERT_NO_FATAL_FAILURE(StartSaver());
    EXPECT_TRUE(StaysRunningFor(ReportAfter));
    EXPECT_FALSE(FDesk.Viewable(FSaver)) << "the saver shows while another program holds input";
    EXPECT_EQ(FDesk.Cardinal(FSaver, InputProperty), InputWanted);

    FOther.Ungrab();
    ASSERT_NO_FATAL_FAILURE(WaitUntilSaverTakesInput());
    EXPECT_EQ(FOther.GrabKeyboard(), XCB_GRAB_STATUS_ALREADY_GRABBED);
    EXPECT_EQ(FOther.GrabPointer(), XCB_GRAB_STATUS_ALREADY_GRABBED);
    FOther.Take();
    // Alt+Tab, which a window manager binds, then a key that brings the prompt.
    PressKey(KeyTab, KeyAltLeft);
    ASSERT_NE(WaitForDialogInFront(PromptTitle, {PictureColour, DesktopColour}), XCB_WINDOW_NONE);
    FDesk.TapButton(1);
    TypeLine("typed");
    const std::vector<RecordedEvent> received = FOther.Take();
    EXPECT_EQ(CountOf(received, XCB_KEY_PRESS, other), 0);
    EXPECT_EQ(CountOf(received, XCB_BUTTON_PRESS, other), 0);

    const ProgramResult result = FProgram->Kill();
    const std::string line = std::string("another program holds the ") +
                             (std::get<0>(GetParam()) == Held::Keyboard ? "keyboard" : "pointer");
    const auto first = result.err.find(line);
    EXPECT_NE(first, std::string::npos) << result.err;
    EXPECT_EQ(result.err.find(line, first + 1), std::string::npos) << "said more than once";
}

std::string HeldName(const ::testing::TestParamInfo<std::tuple<Held, Desktop>> &info) {
    const auto [held, desktop] = info.param;
    return std::string(held == Held::Keyboard ? "Keyboard" : "Pointer") +
           (desktop == Desktop::Managed ? "Managed" : "Bare");
}

INSTANTIATE_TEST_SUITE_P(Lock, HeldElsewhereTest,
                         ::testing::Combine(::testing::Values(Held::Keyboard, Held::Pointer),
                                            ::testing::Values(Desktop::Bare, Desktop::Managed)),
                         HeldName);

// A screen that starts in a mode smaller than the server allows, and grows
// while the saver runs: by a change of mode, or by a larger frame buffer
// alone (`xrandr --fb`), which the monitor does not show but other windows
// may lie in.
enum class Growth { Mode, FrameBuffer };

constexpr std::uint16_t GrownWidth = 1600;
constexpr std::uint16_t GrownHeight = 1200;

class GrowingScreenTest : public LockTest, public ::testing::WithParamInterface<Growth> {
protected:
    void SetUp() override {
        FScreen = "1600x1200x24";
        ASSERT_NO_FATAL_FAILURE(LockTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(RandR({"--newmode", "small", "63.5", "1024", "1072", "1176", "1328",
                                       "768", "771", "775", "798"}));
        ASSERT_NO_FATAL_FAILURE(RandR({"--addmode", "screen", "small"}));
        ASSERT_NO_FATAL_FAILURE(RandR({"--output", "screen", "--mode", "small"}));
    }

    static void Grow() {
        if (GetParam() == Growth::Mode)
            RandR({"--output", "screen", "--mode", "1600x1200"});
        else
            RandR({"--fb", "1600x1200"});
    }

    static void RandR(const std::vector<std::string> &words) {
        const ProgramResult result = RunProgram("xrandr", words);
        ASSERT_TRUE(WIFEXITED(result.status) && WEXITSTATUS(result.status) == 0) << result.err;
    }
};

// The saver covers what the screen gained, and a window of another program
// there gets no input, neither before the prompt opens nor while it is open.
TEST_P(GrowingScreenTest, WhatTheScreenGainsIsCoveredAndItsWindowsGetNoInput) {
    const xcb_window_t gained = FOther.CreateWindow(1100, 850, 400, 300, DesktopColour);
    ASSERT_NO_FATAL_FAILURE(StartSaverForInput());
    ASSERT_NO_FATAL_FAILURE(Grow());
    EXPECT_TRUE(PollUntil([&] { return ShownOf(DesktopColour, GrownWidth, GrownHeight) == 0; },
                          WindowLimit))
        << "the desktop still shows on " << ShownOf(DesktopColour, GrownWidth, GrownHeight)
        << " pixels of the grown screen";
    FOther.Take();
    FDesk.MovePointer(1300, 1000);
    FDesk.MovePointer(1310, 1010);
    ASSERT_NE(OpenPrompt({PictureColour, DesktopColour}), XCB_WINDOW_NONE);
    FDesk.MovePointer(1300, 1000);
    FDesk.TapButton(1);
    FDesk.MovePointer(1320, 1020);
    EXPECT_EQ(FOther.GrabPointer(), XCB_GRAB_STATUS_ALREADY_GRABBED);
    const std::vector<RecordedEvent> received = FOther.Take();
    EXPECT_EQ(CountOf(received, XCB_ENTER_NOTIFY, gained), 0);
    EXPECT_EQ(CountOf(received, XCB_MOTION_NOTIFY, gained), 0);
    EXPECT_EQ(CountOf(received, XCB_BUTTON_PRESS, gained), 0);
}

std::string GrowthName(const ::testing::TestParamInfo<Growth> &info) {
    return info.param == Growth::Mode ? "Mode" : "FrameBuffer";
}

INSTANTIATE_TEST_SUITE_P(Lock, GrowingScreenTest,
                         ::testing::Values(Growth::Mode, Growth::FrameBuffer), GrowthName);

} // namespace
