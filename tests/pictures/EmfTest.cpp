// SPDX-License-Identifier: GPL-2.0-or-later
// Enhanced metafiles: what they draw into the preview, and the records the
// reader refuses before the converter sees them.
#include "data/LittleEndian.h"
#include "platform/drawing/BitmapFile.h"
#include "platform/pictures/Graphic.h"
#include "tests/pictures/PictureFixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using EmfTest = PictureTest;

TEST_F(EmfTest, ShapesFillThePreviewStretched) {
    const QImage image = Drawn(Load(ShapesEmf(), "emf"), 96, 89);
    EXPECT_EQ(RgbAt(image, 12, 12), Red);
    EXPECT_EQ(RgbAt(image, 48, 38), Red);
    EXPECT_EQ(RgbAt(image, 55, 25), White);
    EXPECT_EQ(RgbAt(image, 76, 25), Blue);
    EXPECT_EQ(RgbAt(image, 62, 12), White); // outside the ellipse, inside its box
    EXPECT_EQ(RgbAt(image, 30, 70), White);
    EXPECT_EQ(RgbAt(image, 0, 0), White);
    EXPECT_EQ(RgbAt(image, 95, 88), White);
}

TEST_F(EmfTest, StretchingDoesNotKeepTheAspectRatio) {
    // Only the width is doubled, so sample columns 12, 48 and 76 of the test above move to 24, 96
    // and 152 while their rows stay the same.
    const QImage image = Drawn(Load(ShapesEmf(), "emf"), 192, 89);
    EXPECT_EQ(RgbAt(image, 24, 12), Red);
    EXPECT_EQ(RgbAt(image, 96, 38), Red);
    EXPECT_EQ(RgbAt(image, 108, 25), White);
    EXPECT_EQ(RgbAt(image, 152, 25), Blue);
    EXPECT_EQ(RgbAt(image, 191, 88), White);
}

TEST_F(EmfTest, NaturalSizeIsTheFrameAtNinetySixPixelsPerInch) {
    EXPECT_EQ(PictureSize(Load(ShapesEmf(), "emf")), QSize(96, 89));
    // A width of 40 pixels is stored as 1058 hundredths of a millimetre, which converts back to
    // 39.99, so the size has to be rounded, not cut off. The file holds no drawing records, only
    // header and end.
    EXPECT_EQ(PictureSize(Load(EmfFile(EmfRecords(), 40, 300), "emf")), QSize(40, 300));
}

TEST_F(EmfTest, DrawnAtNaturalSizeWithoutStretch) {
    // The image is twice the natural size each way, so the picture covers columns 0 to 95 and rows
    // 0 to 88, and (98, 91) keeps the grey background.
    const QImage image = Drawn(Load(ShapesEmf(), "emf"), 192, 178, false);
    EXPECT_EQ(RgbAt(image, 30, 25), Red);
    EXPECT_EQ(RgbAt(image, 94, 87), White);
    EXPECT_EQ(RgbAt(image, 98, 91), Grey);
}

TEST_F(EmfTest, DescriptionIsNotReadEvenWhereItIsOutsideTheFile) {
    Bytes file = ShapesEmf();
    Set32(file, 60, 0);                                       // characters
    Set32(file, 64, static_cast<std::uint32_t>(file.size())); // offset
    EXPECT_EQ(RgbAt(Drawn(Load(file, "emf"), 96, 89), 30, 25), Red);
}

TEST_F(EmfTest, RecordsTheCheckerCannotReadAreLeftOut) {
    // An OpenGL record and a printer escape among the shapes.
    EmfRecords records;
    // The brush is created after the first odd record and the rectangle drawn after the second, so
    // red at (30, 25) shows that reading went on past both.
    records.SelectNullPen()
        .Add(102, {1, 2, 3})
        .CreateBrush(1, Red)
        .Select(1)
        .Add(106, {0, 0})
        .Rectangle(10, 10, 50, 40);
    EXPECT_EQ(RgbAt(Drawn(Load(EmfFile(records, 96, 89), "emf"), 96, 89), 30, 25), Red);
}

TEST_F(EmfTest, MetafileOfTooManyRecordsIsRefused) {
    EmfRecords records;
    // At 12 bytes a record this is under 800 KB, so the file is long in records rather than in
    // bytes. EmfFile declares 65538 of them, counting the header and the end.
    for (int i = 0; i < 65536; ++i)
        records.SelectNullPen();
    EXPECT_THROW(Load(EmfFile(records, 96, 89), "emf"), EInvalidGraphic);
    EXPECT_TRUE(FPicture.Empty());
}

// Where the records after the 108-byte header begin, and the first of them
// (selecting the null pen, 12 bytes).
constexpr std::size_t FirstRecord = 108;

// One way to spoil a good metafile; what also becomes the test's name, so it must be unique and
// made of letters and digits.
struct Rejected {
    const char *what;
    std::function<void(Bytes &)> edit;
};

class EmfRejectTest : public EmfTest, public ::testing::WithParamInterface<Rejected> {};

TEST_P(EmfRejectTest, RaisesAndKeepsThePicture) {
    // A local picture holds the bitmap, and its 2 x 2 size differs from the metafile's 96 x 89, so
    // a replaced picture would show.
    TPicture picture;
    picture.LoadFromFile(Write("kept.bmp", QuadrantBitmap()));
    Bytes file = ShapesEmf();
    GetParam().edit(file);
    EXPECT_THROW(picture.LoadFromFile(Write("bad.emf", file)), EInvalidGraphic);
    EXPECT_EQ(PictureSize(picture), QSize(2, 2));
}

// Offsets below 108 are header fields: 4 its size, 32 and 36 the frame's right and bottom, 40 the
// signature, 48 the byte count. 0xFFFFF000 is -4096 as a signed number, above the frame's top of
// 0, and 0x7FFFFFFF is about 81 million pixels. FirstRecord + 4 is the first record's size,
// properly 12. Cutting 20 bytes removes exactly the end record, and 30 also part of the record
// before it. The cuts leave the header's byte count as it was.
INSTANTIATE_TEST_SUITE_P(
    Files, EmfRejectTest,
    ::testing::Values(
        Rejected{"NoSignature", [](Bytes &file) { file[40] = 'X'; }},
        Rejected{"ByteCountBeyondTheFile",
                 [](Bytes &file) { Set32(file, 48, static_cast<std::uint32_t>(file.size() + 4)); }},
        Rejected{"HeaderLongerThanTheFile",
                 [](Bytes &file) { Set32(file, 4, static_cast<std::uint32_t>(file.size() + 4)); }},
        Rejected{"EmptyFrame", [](Bytes &file) { Set32(file, 32, 0); }},
        Rejected{"InvertedFrame", [](Bytes &file) { Set32(file, 36, 0xFFFFF000); }},
        Rejected{"FrameOfMillionsOfPixels", [](Bytes &file) { Set32(file, 32, 0x7FFFFFFF); }},
        Rejected{"RecordSizeNotAMultipleOfFour",
                 [](Bytes &file) { Set32(file, FirstRecord + 4, 14); }},
        Rejected{"RecordSizeBelowEight", [](Bytes &file) { Set32(file, FirstRecord + 4, 4); }},
        Rejected{"RecordTooShortForItsType", [](Bytes &file) { Set32(file, FirstRecord + 4, 8); }},
        Rejected{"RecordRunningPastTheEnd",
                 [](Bytes &file) { Set32(file, FirstRecord + 4, 0x10000); }},
        Rejected{"SecondHeader", [](Bytes &file) { Set32(file, FirstRecord, 1); }},
        Rejected{"UndefinedRecordType", [](Bytes &file) { Set32(file, FirstRecord, 123); }},
        Rejected{"NoEndOfFileRecord", [](Bytes &file) { file.resize(file.size() - 20); }},
        Rejected{"TruncatedInARecord", [](Bytes &file) { file.resize(file.size() - 30); }},
        Rejected{"HeaderOnly", [](Bytes &file) { file.resize(FirstRecord); }},
        Rejected{"HalfAHeader", [](Bytes &file) { file.resize(60); }}),
    [](const auto &row) { return std::string(row.param.what); });

} // namespace
