// SPDX-License-Identifier: GPL-2.0-or-later
// Icons: their first image, drawn at its natural size with its transparency.
#include "platform/drawing/BitmapFile.h"
#include "platform/pictures/Graphic.h"
#include "tests/pictures/PictureFixture.h"

#include <gtest/gtest.h>

namespace {

using IconTest = PictureTest;

TEST_F(IconTest, NaturalSizeIsTheImagesOwn) {
    EXPECT_EQ(PictureSize(Load(SixteenColourIcon(Red, Blue), "ico")), QSize(32, 32));
}

TEST_F(IconTest, DrawnAtNaturalSizeAtTheTopLeftEvenWhenStretched) {
    for (const bool stretch : {true, false}) {
        const QImage image = Drawn(Load(SixteenColourIcon(Red, Blue), "ico"), 96, 89, stretch,
                                   QRect(10, 20, 60, 50));
        EXPECT_EQ(RgbAt(image, 10, 20), Red) << stretch;
        EXPECT_EQ(RgbAt(image, 25, 51), Red) << stretch;
        EXPECT_EQ(RgbAt(image, 26, 20), Blue) << stretch;
        EXPECT_EQ(RgbAt(image, 41, 43), Blue) << stretch;
        // The masked corner shows what was there, and so does the area
        // beyond the icon.
        EXPECT_EQ(RgbAt(image, 34, 44), Grey) << stretch;
        EXPECT_EQ(RgbAt(image, 41, 51), Grey) << stretch;
        EXPECT_EQ(RgbAt(image, 42, 20), Grey) << stretch;
        EXPECT_EQ(RgbAt(image, 10, 52), Grey) << stretch;
        EXPECT_EQ(RgbAt(image, 9, 19), Grey) << stretch;
    }
}

TEST_F(IconTest, DamagedIconsAreRefusedAndThePictureKept) {
    const Bytes icon = SixteenColourIcon(Red, Blue);
    FPicture.LoadFromFile(Write("kept.bmp", QuadrantBitmap()));
    // Within the directory, the image's header, its palette, its colours and its mask.
    for (const std::size_t length :
         {std::size_t{0}, std::size_t{5}, std::size_t{21}, std::size_t{40}, std::size_t{90},
          std::size_t{300}, icon.size() - 1}) {
        EXPECT_THROW(Load(Bytes(icon.begin(), icon.begin() + length), "ico"), EInvalidGraphic)
            << length;
        EXPECT_EQ(PictureSize(FPicture), QSize(2, 2)) << length;
    }
    Bytes noImages = icon;
    noImages[4] = 0;
    EXPECT_THROW(Load(noImages, "ico"), EInvalidGraphic);
}

} // namespace
