#include "tests/shell_x11/SaverFixture.h"

#include "tests/support/Poll.h"

#include <thread>

namespace {

using namespace std::chrono_literals;

// The saver refills its mouse allowance every RefillPeriod from the moment
// its form is made, just before it makes its window.
constexpr auto RefillPeriod = 2000ms;
// Moves come this far apart, so that the saver sees each one: Qt merges the
// moves it finds waiting together into one.
constexpr auto MoveSpacing = 80ms;
// A burst is centred this far into its period, as far from both refills as
// it can be: the window may show a little after the form was made, and the
// timer's ticks may come a little early or late.
constexpr auto PeriodMiddle = RefillPeriod / 2;

constexpr std::int16_t MoveLeft = 100;
constexpr std::int16_t MoveTop = 300;
constexpr std::int16_t MoveStep = 7;

} // namespace

void SaverTest::StartSaver() {
    ASSERT_NO_FATAL_FAILURE(Start({"/s"}));
    ASSERT_TRUE(PollUntil(
        [this] {
            const auto window = FDesk.FindTopLevel(SaverCaption);
            FSaver = window.value_or(XCB_WINDOW_NONE);
            return window.has_value();
        },
        WindowLimit))
        << "the saver's window does not appear";
    FCreated = Clock::now();
}

void SaverTest::WaitUntilSaverTakesInput() {
    ASSERT_TRUE(PollUntil(
        [this] {
            return FDesk.Viewable(FSaver) && FDesk.TopmostTopLevel() == FSaver &&
                   FDesk.FocusWindow() == FSaver;
        },
        WindowLimit))
        << "the saver does not come to the front with the input focus";
}

void SaverTest::StartSaverForInput() {
    ASSERT_NO_FATAL_FAILURE(StartSaver());
    ASSERT_NO_FATAL_FAILURE(WaitUntilSaverTakesInput());
}

void SaverTest::MoveMouseWithinOnePeriod(int count) {
    const auto burst = MoveSpacing * (count - 1);
    auto start = FCreated + PeriodMiddle - burst / 2;
    while (start < Clock::now())
        start += RefillPeriod;
    // Nothing tells from outside when the saver's timer ticks; its phase is
    // known from the window's creation, so the burst waits for its place.
    std::this_thread::sleep_until(start);
    for (int move = 0; move < count; ++move) {
        if (move > 0)
            std::this_thread::sleep_for(MoveSpacing);
        ++FMoves;
        FDesk.MovePointer(static_cast<std::int16_t>(MoveLeft + MoveStep * FMoves), MoveTop);
    }
}

void SaverTest::PressButton(std::uint8_t button) {
    FDesk.TapButton(button);
}

void SaverTest::PressKey(std::uint32_t key, std::uint32_t modifier) {
    const xcb_keycode_t held = modifier ? FDesk.KeyCode(modifier) : 0;
    if (held)
        FDesk.FakeKey(held, true);
    FDesk.TapKey(key);
    if (held)
        FDesk.FakeKey(held, false);
}

void SaverTest::SendToSaver(std::uint32_t message, std::uint32_t wParam) {
    FDesk.SendMessage(FSaver, message, wParam, 0);
}

void SaverTest::RequestSaverClose() {
    FDesk.RequestClose(FSaver);
}

void SaverTest::DestroySaverWindow() {
    FDesk.Destroy(FSaver);
}

void SaverTest::UnmapSaverWindow() {
    FDesk.Unmap(FSaver);
}

void SaverTest::ExpectEndedCleanly() {
    EXPECT_EQ(ExitCode(), 0);
    EXPECT_EQ(FDesk.Cardinal(FDesk.Root(), ScreenSaverRunning), 0u);
}
