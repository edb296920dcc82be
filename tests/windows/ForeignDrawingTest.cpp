// SPDX-License-Identifier: GPL-2.0-or-later
// A full-screen popup made without pixels of ours, for another program to
// draw in: it still shows black from its map and holds the input once
// shown, and once the other program draws, nothing of ours covers that
// drawing again, not our own drawing nor a part of the window exposed anew.
#include "platform/framework/Graphics.h"
#include "tests/support/Poll.h"
#include "tests/windows/WindowFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t DesktopColour = 0x3060A0;
constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t Drawn = 0xC02040;
constexpr std::uint16_t Width = 640;
constexpr std::uint16_t Height = 480;
constexpr std::uint16_t Corner = 100;
constexpr char InputProperty[] = "_TUMBLEWICK_INPUT";
constexpr std::uint32_t InputHeld = 2;

using ForeignDrawingTest = WindowTest;

TEST_F(ForeignDrawingTest, NothingOfOursCoversWhatAnotherProgramDrew) {
    FDesk.Paint(FDesk.Root(), DesktopColour);
    const HWND popup =
        CreateWindowExA(WS_EX_TOPMOST | WS_EX_NOREDIRECTIONBITMAP, RecordingClass, "Hosting",
                        WS_POPUP | WS_VISIBLE, 0, 0, Width, Height, 0, nullptr, nullptr, nullptr);
    ASSERT_NE(popup, 0u);
    ASSERT_TRUE(PumpUntil([&] { return FDesk.Cardinal(popup, InputProperty) == InputHeld; }));
    const ScreenPixels shown = FDesk.Grab(0, 0, Width, Height);
    EXPECT_EQ(std::count(shown.Pixels.begin(), shown.Pixels.end(), Black),
              static_cast<std::ptrdiff_t>(shown.Pixels.size()));

    FDesk.Fill(popup, 0, 0, Width, Height, Drawn);
    // Our own drawing goes nowhere.
    const HDC context = GetDC(popup);
    ASSERT_NE(context, nullptr);
    TCanvas canvas;
    canvas.SetHandle(context);
    canvas.Brush.Color = clLime;
    canvas.FillRect(Rect(0, 0, Width, Height));
    // A window over the corner, then gone: that part is exposed again.
    const std::size_t paints = Count(WM_PAINT);
    const xcb_window_t other = FDesk.CreateWindow(FDesk.Root(), 0, 0, Corner, Corner);
    FDesk.Destroy(other);
    EXPECT_TRUE(PumpUntil([&] { return Count(WM_PAINT) > paints; }));
    const auto settled = std::chrono::steady_clock::now() + 300ms;
    PumpUntil([&] { return std::chrono::steady_clock::now() >= settled; });

    EXPECT_EQ(FDesk.RootPixel(Width - 1, Height - 1), Drawn);
    EXPECT_EQ(FDesk.RootPixel(Corner, Corner / 2), Drawn);
    EXPECT_EQ(FDesk.RootPixel(Width / 2, Height / 2), Drawn);
    // Where it was exposed again the server shows the window's background.
    EXPECT_EQ(FDesk.RootPixel(Corner / 2, Corner / 2), Black);
    canvas.SetHandle(nullptr);
    ReleaseDC(popup, context);
    DestroyWindow(popup);
}

} // namespace
