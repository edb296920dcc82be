// SPDX-License-Identifier: GPL-2.0-or-later
// DrawPicture: the image control's display rule, and nothing drawn outside
// the area.
#include "platform/pictures/Graphic.h"
#include "tests/pictures/PictureFixture.h"

#include <gtest/gtest.h>

namespace {

// Draws pictures onto a grey image and reads single pixels back to see where DrawPicture painted.
// Each test starts from a two by two bitmap, red and green above blue and white, which some
// replace with a metafile or an empty picture. A pixel still grey is one that DrawPicture did not
// touch.
class DrawPictureTest : public PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        FPicture.LoadFromFile(Write("quadrants.bmp", QuadrantBitmap()));
    }
};

TEST_F(DrawPictureTest, StretchedBitmapFillsTheAreaEachPixelTheNearest) {
    // Column 47 of 96 falls in source column 0 and column 48 in column 1. Of 89 rows, 44 * 2 / 89
    // is just under 1 and 45 * 2 / 89 just over, so the colour changes between rows 44 and 45.
    const QImage image = Drawn(FPicture, 96, 89);
    EXPECT_EQ(RgbAt(image, 0, 0), Red);
    EXPECT_EQ(RgbAt(image, 47, 44), Red);
    EXPECT_EQ(RgbAt(image, 48, 0), Green);
    EXPECT_EQ(RgbAt(image, 0, 45), Blue);
    EXPECT_EQ(RgbAt(image, 95, 88), White);
}

TEST_F(DrawPictureTest, UnstretchedBitmapKeepsItsSizeAtTheTopLeft) {
    const QImage image = Drawn(FPicture, 96, 89, false, QRect(5, 7, 50, 50));
    EXPECT_EQ(RgbAt(image, 5, 7), Red);
    EXPECT_EQ(RgbAt(image, 6, 7), Green);
    EXPECT_EQ(RgbAt(image, 5, 8), Blue);
    EXPECT_EQ(RgbAt(image, 6, 8), White);
    EXPECT_EQ(RgbAt(image, 7, 7), Grey);
    EXPECT_EQ(RgbAt(image, 5, 9), Grey);
    EXPECT_EQ(RgbAt(image, 4, 6), Grey);
}

TEST_F(DrawPictureTest, NothingIsDrawnOutsideTheArea) {
    // A picture larger than the area, drawn at its natural size.
    FPicture.LoadFromFile(Write("shapes.wmf", ShapesWmf()));
    const QRect area(10, 10, 20, 20);
    const QImage image = Drawn(FPicture, 96, 89, false, area);
    for (int y = 0; y < 89; ++y)
        for (int x = 0; x < 96; ++x)
            if (!area.contains(x, y)) {
                ASSERT_EQ(RgbAt(image, x, y), Grey) << x << ", " << y;
            }
    // A pixel inside the area must be painted, or the loop would also pass when nothing was drawn.
    EXPECT_EQ(RgbAt(image, 20, 20), Red);
}

TEST_F(DrawPictureTest, EmptyPictureDrawsNothing) {
    const TPicture empty;
    EXPECT_TRUE(empty.Empty());
    EXPECT_EQ(PictureSize(empty), QSize(0, 0));
    const QImage image = Drawn(empty, 96, 89);
    EXPECT_EQ(image, Drawn(empty, 96, 89, false));
    EXPECT_EQ(RgbAt(image, 48, 44), Grey);
}

TEST_F(DrawPictureTest, PainterStateIsLeftAsItWas) {
    FPicture.LoadFromFile(Write("shapes.wmf", ShapesWmf()));
    QImage image(96, 89, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setPen(QColor(1, 2, 3));
    // A shifted origin and an unusual pen differ from a new painter's defaults, so resetting the
    // painter instead of restoring it would fail.
    painter.translate(3, 4);
    DrawPicture(FPicture, painter, QRect(0, 0, 50, 50), true);
    EXPECT_EQ(painter.pen().color(), QColor(1, 2, 3));
    EXPECT_EQ(painter.transform(), QTransform::fromTranslate(3, 4));
    EXPECT_FALSE(painter.hasClipping());
    EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_SourceOver);
}

} // namespace
