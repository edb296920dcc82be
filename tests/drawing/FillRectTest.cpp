// SPDX-License-Identifier: GPL-2.0-or-later
// FillRect on a bitmap's canvas: the brush fills the part of the rectangle
// that lies on the surface and nothing else.
#include "platform/framework/BitmapSurface.h"
#include "platform/framework/Graphics.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

constexpr std::int32_t SurfaceWidth = 8;
constexpr std::int32_t SurfaceHeight = 6;
// Distinct channels, so that swapped red and blue show.
constexpr TColor BrushColour = 0x00332211;

class FillRectTest : public ::testing::Test {
protected:
    void SetUp() override {
        FBitmap.SetWidth(SurfaceWidth);
        FBitmap.SetHeight(SurfaceHeight);
        FBitmap.Canvas().Brush.Color = BrushColour;
    }

    TBitmap FBitmap;
};

TEST_F(FillRectTest, FillsOnlyThePartOnTheSurface) {
    struct Case {
        const char *name;
        TRect rect;
        TRect filled; // the expected pixels; Left == Right for none
    };
    const Case cases[] = {
        {"inside", Rect(2, 1, 5, 4), Rect(2, 1, 5, 4)},
        {"one pixel", Rect(7, 5, 8, 6), Rect(7, 5, 8, 6)},
        {"past the left and top edges", Rect(-7, -7, 3, 2), Rect(0, 0, 3, 2)},
        {"past the right and bottom edges", Rect(5, 4, 20, 9), Rect(5, 4, 8, 6)},
        {"past every edge", Rect(-3, -3, 12, 12), Rect(0, 0, 8, 6)},
        {"the widest rectangle", Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), Rect(0, 0, 8, 6)},
        {"wholly left", Rect(-5, 0, 0, 6), Rect(0, 0, 0, 0)},
        {"wholly right", Rect(8, 0, 12, 6), Rect(0, 0, 0, 0)},
        {"wholly above", Rect(0, -4, 8, 0), Rect(0, 0, 0, 0)},
        {"wholly below", Rect(0, 6, 8, 9), Rect(0, 0, 0, 0)},
        {"right left of left", Rect(5, 1, 2, 4), Rect(0, 0, 0, 0)},
        {"bottom above top", Rect(2, 4, 5, 1), Rect(0, 0, 0, 0)},
        {"no width", Rect(3, 1, 3, 4), Rect(0, 0, 0, 0)},
        {"no height", Rect(2, 3, 5, 3), Rect(0, 0, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TCanvas &canvas = FBitmap.Canvas();
        canvas.Brush.Color = clWhite;
        canvas.FillRect(Rect(0, 0, SurfaceWidth, SurfaceHeight));
        canvas.Brush.Color = BrushColour;
        canvas.FillRect(c.rect);
        for (std::int32_t y = 0; y < SurfaceHeight; ++y) {
            for (std::int32_t x = 0; x < SurfaceWidth; ++x) {
                const bool inside = x >= c.filled.Left && x < c.filled.Right && y >= c.filled.Top &&
                                    y < c.filled.Bottom;
                ASSERT_EQ(canvas.Pixel(x, y), inside ? BrushColour : clWhite) << x << ", " << y;
            }
        }
    }
}

// Pixel converts back the way FillRect converts, so only the stored pixel
// shows whether the channels land where the surface expects them.
TEST_F(FillRectTest, StoresTheBrushAsRedGreenBlue) {
    FBitmap.Canvas().FillRect(Rect(0, 0, 1, 1));
    EXPECT_EQ(FBitmap.Pixels().Image.pixel(0, 0), qRgb(0x11, 0x22, 0x33));
}

} // namespace
