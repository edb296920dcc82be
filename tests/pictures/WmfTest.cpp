// SPDX-License-Identifier: GPL-2.0-or-later
// Placeable Windows metafiles: what they draw into the preview, and the
// files the reader refuses.
#include "data/LittleEndian.h"
#include "platform/drawing/BitmapFile.h"
#include "platform/pictures/Graphic.h"
#include "platform/pictures/WmfGraphic.h"
#include "tests/pictures/PictureFixture.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>

namespace {

using WmfTest = PictureTest;

// How many pixels of the rectangle have the colour.
int Count(const QImage &image, const QRect &rect, std::uint32_t colour) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += RgbAt(image, x, y) == colour;
    return count;
}

TEST_F(WmfTest, ShapesFillThePreviewStretched) {
    const QImage image = Drawn(Load(ShapesWmf(), "wmf"), 96, 89);
    // The frame's units are tenths of a pixel here.
    EXPECT_EQ(RgbAt(image, 11, 11), Red);
    EXPECT_EQ(RgbAt(image, 48, 38), Red);
    EXPECT_EQ(RgbAt(image, 30, 25), Red);
    EXPECT_EQ(RgbAt(image, 52, 25), White);
    EXPECT_EQ(RgbAt(image, 75, 25), Blue);
    EXPECT_EQ(RgbAt(image, 61, 11), White); // outside the ellipse, inside its box
    EXPECT_EQ(RgbAt(image, 30, 60), Green);
    EXPECT_EQ(RgbAt(image, 12, 80), White); // beside the triangle's tip
    EXPECT_EQ(RgbAt(image, 90, 80), White);
    EXPECT_EQ(RgbAt(image, 0, 0), White);
    EXPECT_EQ(RgbAt(image, 95, 88), White);
}

TEST_F(WmfTest, StretchingDoesNotKeepTheAspectRatio) {
    const QImage image = Drawn(Load(ShapesWmf(), "wmf"), 192, 89);
    EXPECT_EQ(RgbAt(image, 22, 11), Red);
    EXPECT_EQ(RgbAt(image, 96, 38), Red);
    EXPECT_EQ(RgbAt(image, 104, 25), White);
    EXPECT_EQ(RgbAt(image, 150, 25), Blue);
    EXPECT_EQ(RgbAt(image, 191, 88), White);
}

TEST_F(WmfTest, DrawsAsVectorsAtTheTargetSize) {
    // Nine times the natural size: the ellipse (radius 135 pixels about
    // (675, 225)) has a smooth edge, not a magnified staircase of nine-pixel
    // steps, all the way round its upper right quarter.
    const QImage image = Drawn(Load(ShapesWmf(), "wmf"), 864, 801);
    for (int degrees = 5; degrees < 90; degrees += 5) {
        const double angle = degrees * std::numbers::pi / 180;
        const auto at = [&](double radius) {
            return RgbAt(image, static_cast<int>(675 + radius * std::cos(angle)),
                         static_cast<int>(225 - radius * std::sin(angle)));
        };
        EXPECT_EQ(at(131), Blue) << degrees;
        EXPECT_EQ(at(139), White) << degrees;
    }
}

TEST_F(WmfTest, NaturalSizeIsTheFrameAtNinetySixPixelsPerInch) {
    EXPECT_EQ(PictureSize(Load(ShapesWmf(), "wmf")), QSize(96, 89));
    EXPECT_EQ(PictureSize(Load(PlaceableWmf(ShapesRecords(), {-720, 0, 720, 360, 1440}), "wmf")),
              QSize(96, 24));
}

TEST_F(WmfTest, HatchedBrushShowsItsLinesOverTheBackground) {
    WmfRecords records = ShapesRecords();
    records.SetBkColor(Blue)
        .CreateBrush(BrushHatched, Red, HatchCross)
        .Select(5)
        .Rectangle(0, 0, 480, 890);
    const QImage image = Drawn(Load(PlaceableWmf(records, {0, 0, 960, 890, 960}), "wmf"), 96, 89);
    // Lines of the cross hatch, the opaque background between them.
    const QRect hatched(4, 4, 40, 80);
    EXPECT_GT(Count(image, hatched, Red), 400);
    EXPECT_GT(Count(image, hatched, Blue), 1600);
    EXPECT_EQ(Count(image, hatched, Red) + Count(image, hatched, Blue), 40 * 80);

    // Over the shapes with a transparent background, every pixel is either a
    // line of the hatch or what was there before.
    records.SetBkMode(BkTransparent).Rectangle(480, 0, 960, 890);
    const QImage transparent =
        Drawn(Load(PlaceableWmf(records, {0, 0, 960, 890, 960}), "wmf"), 96, 89);
    const QRect overShapes(52, 4, 40, 80);
    EXPECT_GT(Count(transparent, overShapes, Red), 400);
    for (int y = overShapes.top(); y <= overShapes.bottom(); ++y)
        for (int x = overShapes.left(); x <= overShapes.right(); ++x)
            if (RgbAt(transparent, x, y) != Red) {
                ASSERT_EQ(RgbAt(transparent, x, y), RgbAt(image, x, y)) << x << ", " << y;
            }
}

TEST_F(WmfTest, EmbeddedBitmapIsStretchedOntoItsRectangle) {
    Bytes dib = QuadrantBitmap();
    dib.erase(dib.begin(), dib.begin() + 14);
    WmfRecords records = ShapesRecords();
    records.StretchDib(0, 0, 480, 400, dib, 2, 2);
    const QImage image = Drawn(Load(PlaceableWmf(records, {0, 0, 960, 890, 960}), "wmf"), 96, 89);
    EXPECT_EQ(RgbAt(image, 12, 10), Red);
    EXPECT_EQ(RgbAt(image, 36, 10), Green);
    EXPECT_EQ(RgbAt(image, 12, 30), Blue);
    EXPECT_EQ(RgbAt(image, 36, 30), White);
    EXPECT_EQ(RgbAt(image, 75, 25), Blue); // the ellipse beside it
}

TEST_F(WmfTest, BitmapsTheReaderRefusesAreLeftOut) {
    // Offsets in the information header: width, height, bits per pixel.
    const std::function<void(Bytes &)> edits[] = {
        [](Bytes &dib) { dib[14] = 7; },
        [](Bytes &dib) {
            Set32(dib, 4, 0x7FFFFFFF);
            Set32(dib, 8, 0x80000001);
        },
        [](Bytes &dib) { Set32(dib, 8, 3); },
        [](Bytes &dib) { dib.resize(30); },
    };
    for (const auto &edit : edits) {
        Bytes dib = QuadrantBitmap();
        dib.erase(dib.begin(), dib.begin() + 14);
        edit(dib);
        WmfRecords records = ShapesRecords();
        records.StretchDib(0, 0, 480, 400, dib, 2, 2);
        const QImage image =
            Drawn(Load(PlaceableWmf(records, {0, 0, 960, 890, 960}), "wmf"), 96, 89);
        EXPECT_EQ(RgbAt(image, 30, 25), Red);
        EXPECT_EQ(RgbAt(image, 5, 5), White);
    }
}

TEST_F(WmfTest, TextIsDrawnInItsColourWhereItStands) {
    WmfRecords records = ShapesRecords();
    records.CreateFont(200, "Liberation Sans")
        .Select(5)
        .SetTextColor(Black)
        .SetBkMode(BkTransparent)
        .TextOut(550, 500, "HH");
    const QImage image = Drawn(Load(PlaceableWmf(records, {0, 0, 960, 890, 960}), "wmf"), 96, 89);
    // Two capitals 20 pixels high, from (55, 50) to the right and downwards.
    EXPECT_GT(Count(image, QRect(55, 50, 30, 22), Black), 40);
    EXPECT_EQ(Count(image, QRect(0, 0, 96, 48), Black), 0);
    EXPECT_EQ(Count(image, QRect(0, 75, 96, 14), Black), 0);
    EXPECT_EQ(Count(image, QRect(0, 48, 53, 27), Black), 0);
}

// Stretched to 19 200 x 1 pixels, text still draws where it stands. Its
// glyphs are then too thin for the toolkit's cache of small glyphs, which
// fails to render them.
TEST_F(WmfTest, TextStretchedLongAndFlatIsDrawnWhereItStands) {
    WmfRecords records;
    records.CreateFont(200, "Liberation Sans")
        .Select(0)
        .SetTextColor(Black)
        .SetBkMode(BkTransparent)
        .TextOut(0, 0, "Tumblewick");
    // The text starts at x = 100, the left edge of the stretched picture,
    // and runs far beyond the image.
    const QImage image = Drawn(Load(PlaceableWmf(records, {0, 0, 960, 890, 960}), "wmf"), 400, 1,
                               true, QRect(100, 0, 19200, 1));
    EXPECT_GT(300 - Count(image, QRect(100, 0, 300, 1), Grey), 50);
    EXPECT_EQ(Count(image, QRect(0, 0, 100, 1), Grey), 100);
}

TEST_F(WmfTest, DrawnAtNaturalSizeWithoutStretch) {
    const QImage image =
        Drawn(Load(PlaceableWmf(ShapesRecords(), {0, 0, 960, 890, 1920}), "wmf"), 96, 89, false);
    EXPECT_EQ(RgbAt(image, 15, 12), Red);
    EXPECT_EQ(RgbAt(image, 37, 12), Blue);
    EXPECT_EQ(RgbAt(image, 47, 43), White);
    EXPECT_EQ(RgbAt(image, 49, 46), Grey);
}

// The file whose headers or records are made wrong by the edit.
using Edit = std::function<void(Bytes &)>;

// Edits a field of the placeable header and mends the checksum.
Edit Placeable(std::size_t at, int value) {
    return [=](Bytes &file) {
        Set16(file, at, value);
        Set16(file, 20, PlaceableChecksum(file));
    };
}

struct Rejected {
    const char *what;
    Edit edit;
};

class WmfRejectTest : public WmfTest, public ::testing::WithParamInterface<Rejected> {};

TEST_P(WmfRejectTest, RaisesAndKeepsThePicture) {
    TPicture picture;
    picture.LoadFromFile(Write("kept.bmp", QuadrantBitmap()));
    Bytes file = ShapesWmf();
    GetParam().edit(file);
    EXPECT_THROW(picture.LoadFromFile(Write("bad.wmf", file)), EInvalidGraphic);
    EXPECT_EQ(PictureSize(picture), QSize(2, 2));
}

INSTANTIATE_TEST_SUITE_P(
    Files, WmfRejectTest,
    ::testing::Values(
        Rejected{"BadChecksum", [](Bytes &file) { file[20] ^= 1; }},
        Rejected{"NoUnitsPerInch", Placeable(14, 0)}, Rejected{"EmptyFrame", Placeable(10, 0)},
        Rejected{"InvertedFrame", Placeable(12, -890)},
        Rejected{"FrameOfMillionsOfPixels", Placeable(14, 1)},
        Rejected{"HeaderOfOtherLength", [](Bytes &file) { Set16(file, 24, 10); }},
        Rejected{"UnknownMetafileType", [](Bytes &file) { Set16(file, 22, 3); }},
        Rejected{"LargestRecordBeyondTheFile", [](Bytes &file) { Set16(file, 36, 0x7FFF); }},
        Rejected{"HeaderOnly", [](Bytes &file) { file.resize(40); }},
        Rejected{"TruncatedInARecord", [](Bytes &file) { file.resize(file.size() - 12); }},
        Rejected{"RecordShorterThanItsHeader", [](Bytes &file) { Set16(file, 40, 2); }},
        // The first selection (after two 10-byte records and a 16-byte one).
        Rejected{"SelectsAnObjectThatIsNot", [](Bytes &file) { Set16(file, 82, 9); }},
        Rejected{"Nothing", [](Bytes &file) { file.clear(); }}),
    [](const auto &row) { return std::string(row.param.what); });

TEST_F(WmfTest, MetafileWithoutPlaceableHeaderIsRefused) {
    TPicture picture;
    EXPECT_THROW(picture.LoadFromFile(Write("plain.wmf", PlainWmf(ShapesRecords()))),
                 EInvalidGraphic);
    EXPECT_TRUE(picture.Empty());
}

} // namespace
