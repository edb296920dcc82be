// SPDX-License-Identifier: GPL-2.0-or-later
// What ends the full-screen saver and what does not: a user's keys,
// buttons and mouse moves, messages from other programs, and input after
// the error box of an animation that could not start.
#include "platform/registry/Registry.h"
#include "tests/shell/SaverFixture.h"
#include "tests/support/Poll.h"

#include <functional>

namespace {

using namespace std::chrono_literals;

constexpr char ErrorBoxCaption[] = "Tumblewick!";
constexpr auto StillRunningPeriod = 1500ms;

// Something a user or another program does to the running saver that ends it.
struct Closer {
    const char *name;
    std::function<void(SaverTest &)> act;
};

void PrintTo(const Closer &closer, std::ostream *stream) {
    *stream << closer.name;
}

const Closer KeyA{"KeyA", [](SaverTest &t) { t.PressKey('a'); }};
const Closer AltX{"AltX", [](SaverTest &t) { t.PressKey('x', KeyAltLeft); }};
const Closer F10{"F10", [](SaverTest &t) { t.PressKey(KeyF10); }};
const Closer LeftButton{"LeftButton", [](SaverTest &t) { t.PressButton(1); }};
const Closer RightButton{"RightButton", [](SaverTest &t) { t.PressButton(3); }};
const Closer SevenMoves{"SevenMovesInOnePeriod",
                        [](SaverTest &t) { t.EndWithSevenMovesInOnePeriod(); }};
const Closer CloseMessage{"WmClose", [](SaverTest &t) { t.SendToSaver(WM_CLOSE, 0); }};
const Closer SystemClose{"SysCommandClose",
                         [](SaverTest &t) { t.SendToSaver(WM_SYSCOMMAND, SC_CLOSE); }};
const Closer DeleteWindow{"WmDeleteWindow", [](SaverTest &t) { t.RequestSaverClose(); }};
const Closer DestroyedWindow{"WindowDestroyed", [](SaverTest &t) { t.DestroySaverWindow(); }};

class CloserTest : public SaverTest, public ::testing::WithParamInterface<Closer> {};

std::string CloserName(const ::testing::TestParamInfo<Closer> &info) {
    return info.param.name;
}

// Each way of ending ends the run cleanly and gives the focus back to the
// window that had it before the saver started.
TEST_P(CloserTest, EndsTheRunAndGivesTheFocusBack) {
    const xcb_window_t previous = FDesk.CreateWindow(FDesk.Root(), 50, 50, 200, 150);
    FDesk.Focus(previous);
    ASSERT_NO_FATAL_FAILURE(StartSaverForInput());
    GetParam().act(*this);
    ExpectEndedCleanly();
    EXPECT_EQ(FDesk.FocusWindow(), previous);
}

INSTANTIATE_TEST_SUITE_P(Saver, CloserTest,
                         ::testing::Values(KeyA, AltX, F10, LeftButton, RightButton, SevenMoves,
                                           CloseMessage, SystemClose, DeleteWindow,
                                           DestroyedWindow),
                         CloserName);

// A setting that is not text: the animation cannot start, the error box
// says so in front of everything, and once it is dismissed the saver still
// ends on input.
constexpr std::uint32_t RootColour = 0x3060A0;

void ShowErrorBoxThenEnd(SaverTest &test, TestDesk &desk, const Closer &closer) {
    desk.Paint(desk.Root(), RootColour);
    ASSERT_NO_FATAL_FAILURE(test.StartSaver());
    const xcb_window_t box = test.WaitForDialogInFront(ErrorBoxCaption, {RootColour});
    ASSERT_NE(box, XCB_WINDOW_NONE);
    desk.TapKey(KeyReturn);
    EXPECT_TRUE(PollUntil([&] { return !desk.Viewable(box); }, WindowLimit));
    ASSERT_NO_FATAL_FAILURE(test.WaitUntilSaverTakesInput());
    closer.act(test);
    test.ExpectEndedCleanly();
}

class ErrorBoxTest : public CloserTest {};

TEST_P(ErrorBoxTest, AfterTheBoxInputStillEndsTheRun) {
    StoreDword(ConfigKey, "Speed", 5);
    ShowErrorBoxThenEnd(*this, FDesk, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Saver, ErrorBoxTest, ::testing::Values(KeyA, LeftButton, SevenMoves),
                         CloserName);

TEST_F(SaverTest, ErrorBoxUnderAWindowManagerIsInFrontToo) {
    ASSERT_NO_FATAL_FAILURE(SetUpDesktop(Desktop::Managed));
    StoreDword(ConfigKey, "Speed", 5);
    ShowErrorBoxThenEnd(*this, FDesk, KeyA);
}

// The allowance is refilled between two groups of six moves, so neither
// group ends the run; a key still does. A period lies between the groups,
// so that a tick the saver serves late still falls between them.
TEST_F(SaverTest, SixMovesATickAndSixMoreKeepItRunning) {
    ASSERT_NO_FATAL_FAILURE(StartSaverForInput());
    MoveMouseWithinOnePeriod(6);
    EXPECT_TRUE(StaysRunningFor(StillRunningPeriod)) << "six moves ended the run";
    MoveMouseWithinOnePeriod(6, 1);
    EXPECT_TRUE(StaysRunningFor(StillRunningPeriod)) << "six moves after a refill ended the run";
    PressKey('a');
    ExpectEndedCleanly();
}

// The system's request to start a saver changes nothing; the system
// command that follows it, to close, is handled as usual.
TEST_F(SaverTest, RequestToStartASaverIsSwallowed) {
    ASSERT_NO_FATAL_FAILURE(StartSaverForInput());
    SendToSaver(WM_SYSCOMMAND, SC_SCREENSAVE);
    EXPECT_TRUE(StaysRunningFor(StillRunningPeriod));
    EXPECT_EQ(FDesk.Cardinal(FDesk.Root(), ScreenSaverRunning), std::nullopt);
    SendToSaver(WM_SYSCOMMAND, SC_CLOSE);
    ExpectEndedCleanly();
}

// Messages that only the system sends in a window's life, sent from
// another program with made-up parameters (a creation whose pointer leads
// nowhere, a destruction of a window that stays), change nothing: the
// animation goes on until a close request ends the run.
TEST_F(SaverTest, MessagesOnlyTheSystemSendsAreIgnoredFromOutside) {
    constexpr std::int32_t MadeUpPointer = 0x41414141;
    ASSERT_NO_FATAL_FAILURE(StartSaverForInput());
    FDesk.SendMessage(FSaver, WM_NCCREATE, 0, MadeUpPointer);
    FDesk.SendMessage(FSaver, WM_CREATE, 0, MadeUpPointer);
    FDesk.SendMessage(FSaver, WM_DESTROY, 0, 0);
    EXPECT_TRUE(StaysRunningFor(StillRunningPeriod));
    SendToSaver(WM_CLOSE, 0);
    ExpectEndedCleanly();
}

// Unmapped by another program, the saver maps its window again and takes
// the keyboard back: keys reach it wherever the focus is moved.
TEST_F(SaverTest, UnmappedWindowComesBackAndTakesTheKeyboardAgain) {
    const xcb_window_t other = FDesk.CreateWindow(FDesk.Root(), 50, 50, 200, 150);
    ASSERT_NO_FATAL_FAILURE(StartSaverForInput());
    UnmapSaverWindow();
    ASSERT_NO_FATAL_FAILURE(WaitUntilSaverTakesInput());
    FDesk.Focus(other);
    PressKey('a');
    ExpectEndedCleanly();
}

// Moved by another client to a window of its own, as a window manager
// does when a window it managed goes, the focus comes back to the saver.
TEST_F(SaverTest, TakesTheFocusBackFromAnotherClient) {
    const xcb_window_t other = FDesk.CreateWindow(FDesk.Root(), 50, 50, 200, 150);
    ASSERT_NO_FATAL_FAILURE(StartSaverForInput());
    FDesk.Focus(other);
    ASSERT_NO_FATAL_FAILURE(WaitUntilSaverTakesInput());
    PressKey('a');
    ExpectEndedCleanly();
}

// Where a window manager publishes the active window, the saver asks it to
// activate the window that was active before, as a pager would.
TEST_F(SaverTest, AsksTheWindowManagerToActivateThePreviousWindow) {
    const xcb_window_t previous = FDesk.CreateWindow(FDesk.Root(), 50, 50, 200, 150);
    FDesk.PublishActiveWindow(previous);
    FDesk.Watch(FDesk.Root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    ASSERT_NO_FATAL_FAILURE(StartSaverForInput());
    PressKey('a');
    ExpectEndedCleanly();
    EXPECT_EQ(FDesk.WaitForClientMessage("_NET_ACTIVE_WINDOW", WindowLimit), previous);
}

} // namespace
