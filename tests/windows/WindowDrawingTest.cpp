// SPDX-License-Identifier: GPL-2.0-or-later
// Drawing on a window of ours as the screen shows it: a bitmap never written
// shows white, a bitmap drawn again after it changed shows its new pixels, a scaled copy shows exactly the
// pixels that the same copy into a bitmap gives, and a copy from the screen
// shows what lay there, windows of other clients included.
#include "platform/framework/Graphics.h"
#include "tests/support/Poll.h"
#include "tests/windows/WindowFixture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int WindowWidth = 160;
constexpr int WindowHeight = 120;
constexpr auto ScreenLimit = std::chrono::seconds(20);
constexpr TColor Red = 0x0000FF;
constexpr TColor Green = 0x00FF00;
constexpr TColor Blue = 0xFF0000;
constexpr std::uint32_t DesktopColour = 0x336699;

// 0x00RRGGBB, as the screen's pixels read, of a TColor (0x00BBGGRR).
std::uint32_t OnScreen(TColor colour) {
    return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

void FillBitmap(TBitmap &bitmap, const TRect &rect, TColor colour) {
    bitmap.Canvas().Brush.Color = colour;
    bitmap.Canvas().FillRect(rect);
}

class WindowDrawingTest : public WindowTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WindowTest::SetUp());
        FWindow = CreateWindowExA(0, RecordingClass, "Drawn", WS_POPUP | WS_VISIBLE, 0, 0,
                                  WindowWidth, WindowHeight, 0, nullptr, nullptr, nullptr);
        ASSERT_NE(FWindow, 0u);
        ASSERT_TRUE(PumpUntil([] { return Count(WM_PAINT) > 0; }));
        FDC = GetDC(FWindow);
        ASSERT_NE(FDC, nullptr);
        FCanvas.SetHandle(FDC);
    }

    void TearDown() override {
        FCanvas.SetHandle(nullptr);
        if (FDC)
            ReleaseDC(FWindow, FDC);
        WindowTest::TearDown();
    }

    // Serves messages until the screen shows colour (0x00RRGGBB) at (x, y);
    // false when it never does.
    bool ShowsSoon(std::int16_t x, std::int16_t y, std::uint32_t colour) {
        return ServeUntil(
            [&] {
                MSG msg;
                while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
                    DispatchMessageA(&msg);
                return FDesk.RootPixel(x, y) == colour;
            },
            ScreenLimit);
    }

    HWND FWindow = 0;
    HDC FDC = nullptr;
    TCanvas FCanvas;
};

TEST_F(WindowDrawingTest, BitmapDrawnAgainAfterAChangeShowsItsNewPixels) {
    TBitmap bitmap;
    bitmap.SetWidth(8);
    bitmap.SetHeight(8);
    FillBitmap(bitmap, Rect(0, 0, 8, 8), Red);
    FCanvas.DrawScaled(Rect(10, 10, 18, 18), bitmap);
    ASSERT_TRUE(ShowsSoon(17, 17, OnScreen(Red)));

    FillBitmap(bitmap, Rect(0, 0, 4, 8), Green);
    FCanvas.DrawScaled(Rect(10, 10, 18, 18), bitmap);
    EXPECT_TRUE(ShowsSoon(10, 10, OnScreen(Green)));
    EXPECT_EQ(FDesk.RootPixel(17, 10), OnScreen(Red));

    // Grown, it adds white pixels on the right.
    bitmap.SetWidth(16);
    FCanvas.DrawScaled(Rect(10, 10, 26, 18), bitmap);
    EXPECT_TRUE(ShowsSoon(25, 17, OnScreen(clWhite)));
    EXPECT_EQ(FDesk.RootPixel(10, 17), OnScreen(Green));
}

// A bitmap never written is white without pixels in the client; the pixmap
// made white for it must not stand for the pixels written afterwards.
TEST_F(WindowDrawingTest, NeverWrittenBitmapShowsWhiteThenWhatIsWrittenInIt) {
    FCanvas.Brush.Color = clBlack;
    FCanvas.FillRect(Rect(0, 0, WindowWidth, WindowHeight));
    ASSERT_TRUE(ShowsSoon(10, 10, OnScreen(clBlack)));
    TBitmap bitmap;
    bitmap.SetWidth(8);
    bitmap.SetHeight(8);
    FCanvas.DrawScaled(Rect(10, 10, 18, 18), bitmap);
    ASSERT_TRUE(ShowsSoon(17, 17, OnScreen(clWhite)));
    EXPECT_EQ(FDesk.RootPixel(10, 10), OnScreen(clWhite));

    FillBitmap(bitmap, Rect(0, 0, 4, 8), Green);
    FCanvas.DrawScaled(Rect(10, 10, 18, 18), bitmap);
    EXPECT_TRUE(ShowsSoon(10, 10, OnScreen(Green)));
    EXPECT_EQ(FDesk.RootPixel(17, 17), OnScreen(clWhite));
}

struct ScaledCase {
    std::string Name;
    int Width;
    int Height;
};

class ScaledDrawingTest : public WindowDrawingTest,
                          public ::testing::WithParamInterface<ScaledCase> {};

TEST_P(ScaledDrawingTest, ScaledCopyShowsThePixelsOfTheSameCopyIntoABitmap) {
    constexpr int Left = 30;
    constexpr int Top = 40;
    const ScaledCase &scaled = GetParam();
    // Every pixel its own colour.
    TBitmap source;
    source.SetWidth(5);
    source.SetHeight(3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            FillBitmap(source, Rect(x, y, x + 1, y + 1),
                       static_cast<TColor>(0x10 * (x + 1) | 0x2000 * (y + 1) | 0x400000));
    TBitmap expected;
    expected.SetWidth(scaled.Width);
    expected.SetHeight(scaled.Height);
    expected.Canvas().DrawScaled(Rect(0, 0, scaled.Width, scaled.Height), source);

    FCanvas.DrawScaled(Rect(Left, Top, Left + scaled.Width, Top + scaled.Height), source);
    const std::uint32_t corner =
        OnScreen(expected.Canvas().Pixel(scaled.Width - 1, scaled.Height - 1));
    ASSERT_TRUE(ShowsSoon(static_cast<std::int16_t>(Left + scaled.Width - 1),
                          static_cast<std::int16_t>(Top + scaled.Height - 1), corner));
    const ScreenPixels shown =
        FDesk.Grab(Left, Top, static_cast<std::uint16_t>(scaled.Width),
                   static_cast<std::uint16_t>(scaled.Height));
    for (int y = 0; y < scaled.Height; ++y)
        for (int x = 0; x < scaled.Width; ++x)
            EXPECT_EQ(shown.At(x, y), OnScreen(expected.Canvas().Pixel(x, y)))
                << "at " << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScaledDrawingTest,
                         ::testing::Values(ScaledCase{"Stretched", 13, 7},
                                           ScaledCase{"Shrunk", 3, 2},
                                           ScaledCase{"WiderAndShorter", 11, 2}),
                         [](const auto &test) { return test.param.Name; });

TEST_F(WindowDrawingTest, CopyFromTheScreenShowsWhatLayThereWithOtherClientsWindows) {
    FDesk.Paint(FDesk.Root(), DesktopColour);
    const xcb_window_t other = FDesk.CreateWindow(FDesk.Root(), 200, 100, 20, 20);
    FDesk.Paint(other, OnScreen(Blue));
    ASSERT_TRUE(ShowsSoon(219, 119, OnScreen(Blue)));
    const HDC screen = GetDC(0);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(StretchBlt(FDC, 50, 50, 40, 40, screen, 190, 90, 40, 40, SRCCOPY));
    ReleaseDC(0, screen);
    EXPECT_TRUE(ShowsSoon(60, 60, OnScreen(Blue)));
    EXPECT_EQ(FDesk.RootPixel(79, 79), OnScreen(Blue));
    EXPECT_EQ(FDesk.RootPixel(59, 59), DesktopColour);
    EXPECT_EQ(FDesk.RootPixel(80, 80), DesktopColour);
}

} // namespace
