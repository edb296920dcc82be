// SPDX-License-Identifier: GPL-2.0-or-later
// Files the reader refuses, each for the reason its message gives.
#include "platform/drawing/BitmapFile.h"
#include "tests/drawing/TestBitmaps.h"

#include <gtest/gtest.h>

namespace {

// Feeds DecodeBitmapFile files that it must refuse and checks the reason. A table pairs the
// expected piece of the error message with a function that builds the file, and one parameterised
// test runs through it. The builders at the top make good files, or headers with chosen values,
// and the table's lambdas then cut them short or overwrite a field, so that the fault under test
// is the one reported. Some cases depend on which check comes first, so a change in the reader's
// order of checks can alter the message.
constexpr std::uint32_t Ink = 0x102030;
constexpr std::uint32_t Amber = 0xFF8000;

// A good 24-bit file of 3 x 2 pixels: 14 + 40 header bytes, then 2 rows of 12.
Bytes TwentyFour() {
    // Width and height are not set here; the picture's size comes from the rows given to
    // Uncompressed. The callers cut this file at 10, 16 and 40 bytes to end it in the file header,
    // before the size field is complete, and in the info header.
    BitmapFileParts parts;
    parts.bitCount = 24;
    return Uncompressed(parts, {{Ink, Amber, Ink}, {Amber, Ink, Amber}});
}

// A good 8-bit file with a full palette: 14 + 40 + 1024 bytes, then 4 bytes.
Bytes EightBit() {
    BitmapFileParts parts;
    parts.bitCount = 8;
    // All 256 entries are present, so a cut at 14 + 40 + 500 bytes falls inside the palette and
    // not in the pixels.
    parts.palette.assign(256, Amber);
    return Uncompressed(parts, {{1, 2, 3}});
}

// Headers that declare any picture (with a full palette up to 8 bits per
// pixel), then pixelBytes bytes of pixel data.
Bytes Header(std::int32_t width, std::int32_t height, std::uint16_t bitCount,
             std::uint32_t compression = BitmapRgb, std::size_t pixelBytes = 4) {
    // Goes to WriteBitmapFile directly, so the declared size need not match the data. A 5700 x
    // 5700 picture of 24 bits needs 97,470,000 bytes of pixels, yet the case that declares it
    // carries 46.
    BitmapFileParts parts;
    parts.width = width;
    parts.height = height;
    parts.bitCount = bitCount;
    parts.compression = compression;
    // The palette is complete for indexed files, so a missing palette cannot be the reason for
    // refusal. Four bits give 1 << 4 = 16 entries.
    if (bitCount <= 8)
        parts.palette.assign(std::size_t{1} << bitCount, Ink);
    parts.pixelData.assign(pixelBytes, 0);
    return WriteBitmapFile(parts);
}

// The three masks take 12 bytes right after the 40-byte header. A cut 6 bytes into them ends in
// the second mask, and a pixel offset 4 bytes into them points inside the headers.
Bytes Masks(std::uint16_t bitCount, std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    BitmapFileParts parts;
    parts.bitCount = bitCount;
    parts.compression = BitmapBitFields;
    parts.masks = {red, green, blue};
    return Uncompressed(parts, {{0, 0}});
}

// The data is a list of counts and indexes. In a row of four, {5, 1} is a single run that is too
// long, while {3, 1, 2, 1} only passes the edge when 3 and 2 add up. The height is signed so that
// a case can ask for a top-down file.
Bytes Rle8(std::int32_t width, std::int32_t height, std::initializer_list<int> data) {
    // The pair {0, 1} ends the bitmap at once, so two bytes can stand for a picture of any size.
    // That is why a 16384 x 16384 file has to be refused for its pixel count and not for its
    // length.
    return RunLengths(8, width, height, {Ink, Amber}, data);
}

// Each data byte holds two indexes. The absolute run {0, 3, 0x11, 0x10} therefore carries three
// pixels in two bytes, one more than the row of two can take.
Bytes Rle4(std::int32_t width, std::int32_t height, std::initializer_list<int> data) {
    return RunLengths(4, width, height, {Ink, Amber}, data);
}

Bytes BadMagic() {
    Bytes file = TwentyFour();
    // Only the second letter of the signature changes; the rest is still a good file, so nothing
    // else can cause the refusal.
    file[1] = 'A';
    return file;
}

// A one-pixel file with the 12-byte core header.
Bytes Core(std::uint16_t bitCount) {
    // With 24 bits the file is good and is then cut at 20 bytes, inside the header that runs from
    // 14 to 26. With 16 or 32 bits the bit count itself is refused, as a core header allows 1, 4,
    // 8 or 24.
    BitmapFileParts parts;
    parts.coreHeader = true;
    parts.bitCount = bitCount;
    return Uncompressed(parts, {{0}});
}

Bytes TwoPlanes() {
    BitmapFileParts parts;
    parts.planes = 2;
    return Uncompressed(parts, {{Ink}});
}

// The core header stores its width unsigned, so zero is the one width in it that is not positive.
// The negative case needs the longer header.
Bytes CoreZeroWidth() {
    BitmapFileParts parts;
    parts.coreHeader = true;
    parts.height = 1;
    parts.pixelData.assign(4, 0);
    return WriteBitmapFile(parts);
}

// biClrUsed 0 asks for 256 entries, but only 16 come before the pixels.
Bytes PaletteRunsIntoPixels() {
    BitmapFileParts parts;
    parts.width = 4;
    parts.height = 300;
    parts.bitCount = 8;
    parts.palette.assign(16, Ink);
    // The 1200 bytes of pixels make the file long enough for the palette it asks for: 256 entries
    // end at byte 1078 and the file at 1318. So the palette overlaps the pixels without running
    // past the end, and "truncated" would be the wrong message.
    parts.pixelData.assign(4 * 300, 0);
    return WriteBitmapFile(parts);
}

// The same 16 entries in a file that ends after one row of pixels.
Bytes PaletteRunsPastEnd() {
    BitmapFileParts parts;
    parts.bitCount = 8;
    parts.palette.assign(16, Ink);
    // This file has only 14 + 40 + 64 + 4 = 122 bytes, so the same palette would end past the last
    // byte. The table expects "truncated" here, not the overlap.
    return Uncompressed(parts, {{1, 2, 3}});
}

Bytes MoreColoursThanBitsAllow() {
    BitmapFileParts parts;
    parts.bitCount = 4;
    // Four bits can index 16 colours. All 17 declared entries are really written, so the file is
    // not short and only the count is wrong.
    parts.colorsUsed = 17;
    parts.palette.assign(17, Ink);
    return Uncompressed(parts, {{1}});
}

// One refused file. The name becomes part of the test's name and is printed in place of the whole
// row.
struct Reject {
    const char *name;
    // Matched anywhere in the message, so it may be one word such as "outside" or carry the
    // figures, as in "16385 x 1 pixels is too large".
    const char *message; // a part of the error's message
    // Either a function above or a lambda that captures nothing; both convert to this pointer.
    Bytes (*file)();
};

// clang-format off
const Reject Rejects[] = {
    {"OneByte", "Not a bitmap file", [] { return Bytes{'B'}; }},
    {"BadMagic", "Not a bitmap file", BadMagic},

    {"TruncatedInFileHeader", "truncated", [] { return Truncated(TwentyFour(), 10); }},
    {"TruncatedBeforeHeaderSize", "truncated", [] { return Truncated(TwentyFour(), 16); }},
    {"TruncatedInInfoHeader", "truncated", [] { return Truncated(TwentyFour(), 40); }},
    {"TruncatedInCoreHeader", "truncated", [] { return Truncated(Core(24), 20); }},
    {"TruncatedInPalette", "truncated", [] { return Truncated(EightBit(), 14 + 40 + 500); }},
    {"TruncatedInMasks", "truncated",
     [] { return Truncated(Masks(16, 0xF800, 0x07E0, 0x001F), 14 + 40 + 6); }},
    {"TruncatedInFirstPixelRow", "truncated", [] { return Truncated(TwentyFour(), 14 + 40 + 5); }},
    {"TruncatedInLastRowsPadding", "truncated", [] { return WithoutLast(TwentyFour(), 1); }},
    {"LargeDeclaredInTinyFile", "truncated", [] { return Header(5700, 5700, 24, BitmapRgb, 46); }},
    {"LargePaletteFileWithoutPixels", "truncated",
     [] { return Header(4000, 3000, 8, BitmapRgb, 0); }},

    {"TruncatedInRunLengths", "end before", [] { return Rle8(4, 2, {4, 1, 0, 0, 2}); }},
    {"TruncatedInAbsoluteRun", "end before", [] { return Rle8(4, 1, {0, 3, 1, 1}); }},
    {"AbsoluteRunWithoutPadByte", "end before", [] { return Rle8(4, 1, {0, 3, 1, 1, 1}); }},
    {"TruncatedInDelta", "end before", [] { return Rle8(4, 2, {0, 2, 1}); }},
    {"RunLengthsWithoutEnd", "end before", [] { return Rle8(4, 2, {4, 1, 0, 0}); }},

    {"HeaderSizeV4", "header size 108", [] { return With32(TwentyFour(), HeaderSizeAt, 108); }},
    {"HeaderSizeV5", "header size 124", [] { return With32(TwentyFour(), HeaderSizeAt, 124); }},
    {"HeaderSizeOs2", "header size 64", [] { return With32(TwentyFour(), HeaderSizeAt, 64); }},
    {"HeaderSizeZero", "header size 0", [] { return With32(TwentyFour(), HeaderSizeAt, 0); }},

    {"TwoBitsPerPixel", "2 bits per pixel", [] { return Header(1, 1, 2); }},
    {"ZeroBitsPerPixel", "0 bits per pixel", [] { return Header(1, 1, 0); }},
    {"CoreSixteenBit", "16 bits per pixel", [] { return Core(16); }},
    {"CoreThirtyTwoBit", "32 bits per pixel", [] { return Core(32); }},
    {"Rle8WithFourBits", "compression 1", [] { return Header(1, 1, 4, BitmapRle8); }},
    {"Rle8WithTwentyFourBits", "compression 1", [] { return Header(1, 1, 24, BitmapRle8); }},
    {"Rle4WithEightBits", "compression 2", [] { return Header(1, 1, 8, BitmapRle4); }},
    {"BitFieldsWithEightBits", "compression 3", [] { return Header(1, 1, 8, BitmapBitFields); }},
    {"BitFieldsWithTwentyFourBits", "compression 3",
     [] { return Header(1, 1, 24, BitmapBitFields, 16); }},
    {"JpegCompression", "compression 4", [] { return Header(1, 1, 24, 4); }},
    {"TwoPlanes", "2 colour planes", TwoPlanes},

    {"PixelOffsetPastEnd", "past the end",
     [] { Bytes f = TwentyFour(); return With32(f, PixelOffsetAt, std::uint32_t(f.size() + 1)); }},
    {"PixelOffsetFarPastEnd", "past the end",
     [] { return With32(TwentyFour(), PixelOffsetAt, 0xFFFFFFF0); }},
    {"PixelOffsetInsideHeader", "inside its headers",
     [] { return With32(TwentyFour(), PixelOffsetAt, 20); }},
    {"PixelOffsetInsideMasks", "inside its headers",
     [] { return With32(Masks(16, 0xF800, 0x07E0, 0x001F), PixelOffsetAt, 14 + 40 + 4); }},
    {"PaletteRunsIntoPixels", "palette overlaps", PaletteRunsIntoPixels},
    {"PaletteRunsPastEnd", "truncated", PaletteRunsPastEnd},
    {"MoreColoursThanBitsAllow", "declares 17 palette colours", MoreColoursThanBitsAllow},

    {"ZeroWidth", "width is not positive", [] { return Header(0, 1, 24); }},
    {"NegativeWidth", "width is not positive", [] { return Header(-3, 1, 24); }},
    {"CoreZeroWidth", "width is not positive", CoreZeroWidth},
    {"ZeroHeight", "height is zero", [] { return Header(1, 0, 24); }},
    {"WideBeyondLimit", "16385 x 1 pixels is too large", [] { return Header(16385, 1, 1); }},
    {"TallBeyondLimit", "1 x 20000 pixels is too large", [] { return Header(1, 20000, 24); }},
    {"TopDownTallBeyondLimit", "1 x 20000 pixels", [] { return Header(1, -20000, 24); }},
    {"MostNegativeHeight", "too large", [] { return Header(1, INT32_MIN, 24); }},
    {"LargestWidth", "too large", [] { return Header(INT32_MAX, 1, 24); }},
    {"PixelsBeyondLimit", "16384 x 4097 pixels", [] { return Header(16384, 4097, 1); }},
    {"RunLengthPixelsBeyondLimit", "too large", [] { return Rle8(16384, 16384, {0, 1}); }},

    {"TopDownRle8", "cannot be top-down", [] { return Rle8(2, -2, {0, 1}); }},
    {"TopDownRle4", "cannot be top-down", [] { return Rle4(2, -2, {0, 1}); }},
    {"Rle8RunPastRowEnd", "outside", [] { return Rle8(4, 1, {5, 1, 0, 1}); }},
    {"Rle8RunsAddUpPastRowEnd", "outside", [] { return Rle8(4, 1, {3, 1, 2, 1, 0, 1}); }},
    {"Rle8AbsoluteRunPastRowEnd", "outside", [] { return Rle8(2, 1, {0, 3, 1, 1, 1, 0, 0, 1}); }},
    {"Rle4RunPastRowEnd", "outside", [] { return Rle4(3, 1, {4, 0x11, 0, 1}); }},
    {"Rle4AbsoluteRunPastRowEnd", "outside", [] { return Rle4(2, 1, {0, 3, 0x11, 0x10, 0, 1}); }},
    {"DeltaPastRightEdge", "outside", [] { return Rle8(4, 2, {0, 2, 5, 0, 0, 1}); }},
    {"DeltaPastTopRow", "outside", [] { return Rle8(4, 2, {0, 2, 0, 2, 0, 1}); }},
    {"RunAfterLastRow", "outside", [] { return Rle8(2, 1, {0, 0, 1, 1, 0, 1}); }},
    {"EndOfLineAfterLastRow", "outside", [] { return Rle8(2, 1, {0, 0, 0, 0}); }},

    {"MaskNotContiguous", "contiguous", [] { return Masks(16, 0xF0F0, 0x0700, 0x000F); }},
    {"MaskZero", "contiguous", [] { return Masks(32, 0xFF0000, 0, 0xFF); }},
    {"MaskBeyondSixteenBits", "contiguous", [] { return Masks(16, 0x1F0000, 0x07E0, 0x001F); }},
    {"MasksOverlap", "overlap", [] { return Masks(16, 0xF800, 0x0FE0, 0x001F); }},
};
// clang-format on

void PrintTo(const Reject &row, std::ostream *out) {
    *out << row.name;
}

class RejectTest : public ::testing::TestWithParam<Reject> {};

TEST_P(RejectTest, RaisesInvalidGraphic) {
    const Reject &reject = GetParam();
    // Built before the try block, so an error raised while making the file is not taken for the
    // reader's refusal.
    const Bytes file = reject.file();
    try {
        const DecodedBitmap bitmap = DecodeBitmapFile(file);
        // Reached only if the reader accepted the file; the size in the message shows what it made
        // of it. An exception of another type is not caught here, and GoogleTest reports it as a
        // failure.
        FAIL() << "decoded " << bitmap.width << " x " << bitmap.height;
    } catch (const EInvalidGraphic &error) {
        // The type of the error is not enough, since a file refused for the wrong reason would
        // pass too. The full message is printed when the piece is not in it.
        EXPECT_NE(error.Message().find(reject.message), std::string::npos) << error.Message();
    }
}

// The names must stay unique within the table, or GoogleTest rejects the suite.
INSTANTIATE_TEST_SUITE_P(Rejects, RejectTest, ::testing::ValuesIn(Rejects),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
