// SPDX-License-Identifier: GPL-2.0-or-later
// A topmost popup, which takes all input, before and after its first paint:
// the server shows it black from the moment it maps, it takes no input and
// does not say that it holds the input until the paint is on the screen.
#include "tests/support/Poll.h"
#include "tests/windows/WindowFixture.h"

#include <QCoreApplication>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t DesktopColour = 0x3060A0;
constexpr std::uint32_t Black = 0x000000;
constexpr std::uint16_t Width = 1024;
constexpr std::uint16_t Height = 768;
constexpr char InputProperty[] = "_TUMBLEWICK_INPUT";
constexpr std::uint32_t InputWanted = 1;
constexpr std::uint32_t InputHeld = 2;

// Long enough for a key injected before to reach the toolkit.
constexpr auto KeyTravel = 300ms;

// Serves the toolkit's events, and so the X server's, without fetching a
// single message: the window is never painted.
bool ServeEventsUntil(const std::function<bool()> &done) {
    return PollUntil(
        [&] {
            QCoreApplication::processEvents();
            return done();
        },
        20s);
}

void ServeEventsFor(std::chrono::milliseconds period) {
    const auto end = std::chrono::steady_clock::now() + period;
    ServeEventsUntil([&] { return std::chrono::steady_clock::now() >= end; });
}

using FirstFrameTest = WindowTest;

TEST_F(FirstFrameTest, ShowsBlackAndTakesNoInputUntilItsFirstPaint) {
    FDesk.Paint(FDesk.Root(), DesktopColour);
    const HWND popup =
        CreateWindowExA(WS_EX_TOPMOST, RecordingClass, "Popup", WS_POPUP | WS_VISIBLE, 0, 0, Width,
                        Height, 0, nullptr, nullptr, nullptr);
    ASSERT_NE(popup, 0u);
    ASSERT_TRUE(ServeEventsUntil([&] { return FDesk.Viewable(popup); }));
    // Mapped and exposed, not painted.
    FDesk.TapKey('a');
    ServeEventsFor(KeyTravel);
    const ScreenPixels shown = FDesk.Grab(0, 0, Width, Height);
    EXPECT_EQ(std::count(shown.Pixels.begin(), shown.Pixels.end(), Black),
              static_cast<std::ptrdiff_t>(shown.Pixels.size()))
        << "what lay below shows through the window before its first paint";
    EXPECT_EQ(FDesk.Cardinal(popup, InputProperty), InputWanted);

    ASSERT_TRUE(PumpUntil([&] { return FDesk.Cardinal(popup, InputProperty) == InputHeld; }));
    EXPECT_GE(Count(WM_PAINT), 1u);
    // Only the key pressed after the paint arrives.
    FDesk.TapKey('b');
    EXPECT_TRUE(PumpUntil([] { return Count(WM_KEYDOWN) > 0; }));
    const auto end = std::chrono::steady_clock::now() + KeyTravel;
    PumpUntil([&] { return std::chrono::steady_clock::now() >= end; });
    EXPECT_EQ(Count(WM_KEYDOWN), 1u) << "a key pressed before the first paint reached the window";
    DestroyWindow(popup);
}

} // namespace
