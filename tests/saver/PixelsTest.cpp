// SPDX-License-Identifier: GPL-2.0-or-later
// What the steps leave on the surface: one picture over black, over the
// desktop copy, or with its trail; and the preview's first full repaints.
#include "tests/saver/AnimationFixture.h"

#include <functional>

namespace {

bool Inside(const TRect &r, std::int32_t x, std::int32_t y) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

// The first pixel of the surface that differs from what expected says, as
// text for the failure message; empty when every pixel matches.
std::string FirstDifference(TBitmap &surface,
                            const std::function<TColor(std::int32_t, std::int32_t)> &expected) {
    for (std::int32_t y = 0; y < surface.Height(); ++y)
        for (std::int32_t x = 0; x < surface.Width(); ++x)
            if (surface.Canvas().Pixel(x, y) != expected(x, y))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return {};
}

TColor Pattern(std::int32_t x, std::int32_t y) {
    return static_cast<TColor>((x * 7 & 0xFF) | (y * 5 & 0xFF) << 8 | 0x400000);
}

using PixelsTest = AnimationTest;

TEST_F(PixelsTest, OverBlackOnlyThePictureOfTheLastStepRemains) {
    Build({});
    FSaver->EraseBackground();
    // At a bounce the strips follow the new direction, so the rows the picture
    // left on the bounce step go only with the next step's picture.
    for (int step : {1, 2, 3, 86, 88, 231, 233}) {
        StepTo(step);
        const TRect picture = FSaver->FrameRects().Picture;
        EXPECT_EQ(FirstDifference(FSurface,
                                  [&](std::int32_t x, std::int32_t y) {
                                      return Inside(picture, x, y) ? PictureColour : clBlack;
                                  }),
                  "")
            << "after step " << step;
    }
}

TEST_F(PixelsTest, OverTheDesktopTheStripsAreRefilledFromTheSnapshot) {
    Build({.eraseBkgd = false});
    TBitmap &snapshot = FSaver->Snapshot();
    for (std::int32_t y = 0; y < snapshot.Height(); ++y)
        for (std::int32_t x = 0; x < snapshot.Width(); ++x) {
            snapshot.Canvas().Brush.Color = Pattern(x, y);
            snapshot.Canvas().FillRect(Rect(x, y, x + 1, y + 1));
        }
    FSaver->EraseBackground();
    EXPECT_EQ(FirstDifference(FSurface, Pattern), "") << "the background is the snapshot";
    StepTo(40);
    const TRect picture = FSaver->FrameRects().Picture;
    EXPECT_EQ(FirstDifference(FSurface,
                              [&](std::int32_t x, std::int32_t y) {
                                  return Inside(picture, x, y) ? PictureColour : Pattern(x, y);
                              }),
              "");
}

TEST_F(PixelsTest, TrailsKeepEveryEarlierPicture) {
    Build({.trails = true});
    FSaver->EraseBackground();
    StepTo(1);
    const TRect first = FSaver->FrameRects().Picture;
    StepTo(30);
    const TRect last = FSaver->FrameRects().Picture;
    EXPECT_EQ(FSurface.Canvas().Pixel(first.Left, first.Top), PictureColour);
    EXPECT_EQ(FSurface.Canvas().Pixel(last.Right - 1, last.Bottom - 1), PictureColour);
    FSaver->EraseBackground();
    EXPECT_EQ(FSurface.Canvas().Pixel(last.Left, last.Top), clBlack);
}

TEST_F(PixelsTest, ThePreviewRepaintsItsWholeBackgroundOnItsFirstFiveSteps) {
    Build({.mode = smPreview, .width = 152, .height = 112, .trails = true});
    StepTo(1);
    for (int step = 2; step <= 8; ++step) {
        const TRect previous = FSaver->FrameRects().Picture;
        StepTo(step);
        // The picture moves right and down, so the previous one's corner is left as trail
        // unless the step repainted the background.
        const bool repainted = step <= 5;
        EXPECT_EQ(FSurface.Canvas().Pixel(previous.Left, previous.Top),
                  repainted ? clBlack : PictureColour)
            << "after step " << step;
    }
}

TEST_F(PixelsTest, HalvesInThePreviewRoundToEven) {
    Build(
        {.mode = smPreview, .width = 200, .height = 150, .pictureWidth = 102, .pictureHeight = 82});
    StepTo(1);
    EXPECT_EQ(FSurface.Canvas().Pixel(29, 5), PictureColour);
    EXPECT_NE(FSurface.Canvas().Pixel(30, 5), PictureColour) << "30.5 rounds to 30";
    StepTo(2);
    EXPECT_EQ(FSurface.Canvas().Pixel(33, 11), PictureColour) << "33.5 rounds to 34";
    EXPECT_NE(FSurface.Canvas().Pixel(34, 11), PictureColour);
}

} // namespace
