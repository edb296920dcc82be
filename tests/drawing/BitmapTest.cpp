// SPDX-License-Identifier: GPL-2.0-or-later
// TBitmap: created empty, resized keeping its pixels at the top-left and
// making new ones white, drawn on through the canvas it makes on first use.
#include "platform/framework/BitmapSurface.h"
#include "platform/framework/Graphics.h"
#include "tests/drawing/DrawingFixtures.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

TEST(BitmapTest, StartsEmpty) {
    TBitmap bitmap;
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);
    EXPECT_TRUE(bitmap.Empty());
}

// The snapshot is sized by its width first, while its height is still 0.
TEST(BitmapTest, KeepsTheWidthWhileTheHeightIsZero) {
    TBitmap bitmap;
    bitmap.SetWidth(152);
    EXPECT_EQ(bitmap.Width(), 152);
    EXPECT_TRUE(bitmap.Empty());
    bitmap.SetHeight(112);
    ASSERT_EQ(bitmap.Width(), 152);
    ASSERT_EQ(bitmap.Height(), 112);
    for (std::int32_t y = 0; y < 112; ++y) {
        for (std::int32_t x = 0; x < 152; ++x)
            ASSERT_EQ(bitmap.Canvas().Pixel(x, y), clWhite) << x << ", " << y;
    }
}

// Each step resizes the same bitmap; a pixel keeps its colour while it has
// stayed inside every size so far, and is white otherwise.
TEST(BitmapTest, ResizeKeepsTopLeftPixelsAndWhitensNewOnes) {
    constexpr std::int32_t PictureWidth = 4;
    constexpr std::int32_t PictureHeight = 3;
    struct Step {
        const char *name;
        std::int32_t width;
        std::int32_t height;
    };
    const Step steps[] = {
        {"wider", 6, 3},       {"taller", 6, 5},       {"narrower than the picture", 2, 5},
        {"shorter", 2, 2},     {"larger again", 5, 4}, {"negative width empties it", -3, 4},
        {"wider again", 3, 4},
    };
    TBitmap bitmap;
    PaintPattern(bitmap, PictureWidth, PictureHeight);
    std::int32_t keptWidth = PictureWidth;
    std::int32_t keptHeight = PictureHeight;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        bitmap.SetWidth(step.width);
        bitmap.SetHeight(step.height);
        const std::int32_t width = std::max(step.width, 0);
        keptWidth = std::min(keptWidth, width);
        keptHeight = std::min(keptHeight, step.height);
        ASSERT_EQ(bitmap.Width(), width);
        ASSERT_EQ(bitmap.Height(), step.height);
        for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
            for (std::int32_t x = 0; x < bitmap.Width(); ++x) {
                const bool kept = x < keptWidth && y < keptHeight;
                ASSERT_EQ(bitmap.Canvas().Pixel(x, y), kept ? PatternAt(x, y) : clWhite)
                    << x << ", " << y;
            }
        }
    }
}

// The canvas is bound once; it must go on drawing into the resized pixels,
// which are read here without going through it.
TEST(BitmapTest, CanvasDrawsIntoTheBitmapAfterAResize) {
    TBitmap bitmap;
    bitmap.SetWidth(2);
    bitmap.SetHeight(2);
    TCanvas &canvas = bitmap.Canvas();
    bitmap.SetWidth(8);
    bitmap.SetHeight(4);
    canvas.Brush.Color = clBlack;
    canvas.FillRect(Rect(6, 3, 8, 4));
    const QImage &pixels = bitmap.Pixels().Image;
    EXPECT_EQ(pixels.pixel(7, 3), qRgb(0, 0, 0));
    EXPECT_EQ(pixels.pixel(5, 3), qRgb(0xFF, 0xFF, 0xFF));
}

} // namespace
