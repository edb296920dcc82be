// SPDX-License-Identifier: GPL-2.0-or-later
// Every variant of the format the reader accepts, and the pixels it gives,
// written out here rather than derived from the file.
#include "platform/drawing/BitmapFile.h"
#include "tests/drawing/TestBitmaps.h"

#include <QImage>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <span>
#include <string_view>

namespace {

// Builds small bitmap files in memory, decodes them and compares size and pixels with values
// written by hand. One table of variants feeds two parameterised tests: the first checks the
// decoded file against the table, the second strips the file header and checks that the rest gives
// the same picture as the file. The single tests cover data that is cut short, the empty file, the
// longest side, and a picture from the build compared with Qt's reader. Colours are 0xRRGGBB with
// the top byte zero, in palettes and expected pixels alike.
constexpr std::uint32_t Ink = 0x102030;
constexpr std::uint32_t Amber = 0xFF8000;
constexpr std::uint32_t Sky = 0x00C0FF;
constexpr std::uint32_t Grey = 0x7F7F7F;
constexpr std::uint32_t Rose = 0xE0306A;
constexpr std::uint32_t Leaf = 0x3A9E2C;
constexpr std::uint32_t Plum = 0x123456;
constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t White = 0xFFFFFF;

// Entry i is i * 0x111111; entry 0 is given, to tell unset pixels apart.
std::vector<std::uint32_t> GreyRamp(std::uint32_t first) {
    // The braces make a list of one entry; parentheses would make a vector of that many zeros. The
    // loop adds entries 1 to 15, which gives the 16 that four bits can index.
    std::vector<std::uint32_t> palette{first};
    for (std::uint32_t i = 1; i < 16; ++i)
        palette.push_back(i * 0x111111);
    return palette;
}

// Entry i is (i, 255 - i, i xor 0x55).
std::vector<std::uint32_t> FullPalette() {
    std::vector<std::uint32_t> palette;
    // The three channels run differently, so a swapped channel or a wrong index shows. Entry 200
    // is (200, 55, 200 xor 0x55), that is 0xC8379D, the value the eight-bit variants expect.
    for (std::uint32_t i = 0; i < 256; ++i)
        palette.push_back(i << 16 | (255 - i) << 8 | (i ^ 0x55));
    return palette;
}

// With colorsUsed at 0 an indexed file must bring its full palette, 16 entries for four bits and
// 256 for eight. A shorter palette has to pass its count too, as {Ink, Amber, Sky} does with 3.
BitmapFileParts Parts(std::uint16_t bitCount, std::vector<std::uint32_t> palette = {},
                      std::uint32_t colorsUsed = 0) {
    BitmapFileParts parts;
    parts.bitCount = bitCount;
    parts.palette = std::move(palette);
    parts.colorsUsed = colorsUsed;
    return parts;
}

// The core header has no field for a colour count, so the palette given here must be full for its
// bit count: 2, 16 or 256 entries.
BitmapFileParts Core(std::uint16_t bitCount, std::vector<std::uint32_t> palette = {}) {
    BitmapFileParts parts = Parts(bitCount, std::move(palette));
    parts.coreHeader = true;
    return parts;
}

BitmapFileParts TopDown(BitmapFileParts parts) {
    // A negative height marks rows stored from the top down. Only the sign counts here:
    // EightBitTopDown has three rows and expects a picture three high.
    parts.height = -1;
    return parts;
}

BitmapFileParts Masked(std::uint16_t bitCount, std::uint32_t red, std::uint32_t green,
                       std::uint32_t blue) {
    BitmapFileParts parts = Parts(bitCount);
    parts.compression = BitmapBitFields;
    // The order is red, green, blue, whatever bits each mask covers. With 0x0000FF as the red mask
    // the stored value 0x00332211 reads as 0x112233.
    parts.masks = {red, green, blue};
    return parts;
}

// One row of the table that both parameterised tests run through. The name becomes part of the
// test's name and also picks out the one variant that the second test leaves out.
struct Variant {
    const char *name;
    // A plain function pointer, so the lambdas in the table cannot capture anything. The file is
    // built when a test calls it, not when the table is set up.
    Bytes (*file)();
    // Channels narrower or wider than eight bits are scaled to 0..255 and rounded to nearest. A
    // five-bit 16 gives 16 * 255 / 31 = 131.6, so 0x84; a six-bit 32 gives 129.5, so 0x82; a
    // ten-bit 512 gives 127.6, so 0x80. An index beyond a short palette is expected as black.
    Rows pixels; // the picture's rows, top-down
};

// clang-format off
const Variant Variants[] = {
    {"OneBitNineWide",
     [] { return Uncompressed(Parts(1, {Ink, Amber}), {{0, 1, 0, 1, 1, 0, 0, 1, 1},
                                                       {1, 1, 1, 1, 0, 0, 0, 0, 1}}); },
     {{Ink,   Amber, Ink,   Amber, Amber, Ink, Ink, Amber, Amber},
      {Amber, Amber, Amber, Amber, Ink,   Ink, Ink, Ink,   Amber}}},
    {"FourBitFullPalette",
     [] { return Uncompressed(Parts(4, GreyRamp(Black)), {{0, 15, 7, 1, 9},
                                                          {10, 2, 12, 3, 14}}); },
     {{0x000000, 0xFFFFFF, 0x777777, 0x111111, 0x999999},
      {0xAAAAAA, 0x222222, 0xCCCCCC, 0x333333, 0xEEEEEE}}},
    {"FourBitShortPaletteIndexesBeyondAreBlack",
     [] { return Uncompressed(Parts(4, {Ink, Amber, Sky}, 3), {{0, 1, 2, 5, 15}}); },
     {{Ink, Amber, Sky, Black, Black}}},
    {"EightBitFullPalette",
     [] { return Uncompressed(Parts(8, FullPalette()), {{0, 200, 255},
                                                        {255, 0, 200}}); },
     {{0x00FF55, 0xC8379D, 0xFF00AA},
      {0xFF00AA, 0x00FF55, 0xC8379D}}},
    {"EightBitTwoColours",
     [] { return Uncompressed(Parts(8, {Rose, Leaf}, 2), {{1, 0, 1, 0, 7}}); },
     {{Leaf, Rose, Leaf, Rose, Black}}},
    {"EightBitTopDown",
     [] { return Uncompressed(TopDown(Parts(8, {Rose, Leaf, Sky}, 3)), {{0, 1},
                                                                        {2, 2},
                                                                        {1, 0}}); },
     {{Rose, Leaf},
      {Sky,  Sky},
      {Leaf, Rose}}},
    {"CoreOneBit",
     [] { return Uncompressed(Core(1, {Ink, Amber}), {{1, 0, 1},
                                                      {0, 0, 1}}); },
     {{Amber, Ink, Amber},
      {Ink,   Ink, Amber}}},
    {"CoreFourBit",
     [] { return Uncompressed(Core(4, GreyRamp(Rose)), {{0, 5, 15}}); },
     {{Rose, 0x555555, 0xFFFFFF}}},
    {"CoreEightBit",
     [] { return Uncompressed(Core(8, FullPalette()), {{200, 0},
                                                       {1, 255}}); },
     {{0xC8379D, 0x00FF55},
      {0x01FE54, 0xFF00AA}}},
    {"CoreTwentyFourBit",
     [] { return Uncompressed(Core(24), {{0x112233, 0xFFFFFF},
                                         {0x000000, 0xABCDEF}}); },
     {{0x112233, 0xFFFFFF},
      {0x000000, 0xABCDEF}}},
    {"TwentyFourBitBottomUp",
     [] { return Uncompressed(Parts(24), {{Ink, Amber, Sky},
                                          {Grey, Rose, Leaf}}); },
     {{Ink, Amber, Sky},
      {Grey, Rose, Leaf}}},
    {"TwentyFourBitTopDown",
     [] { return Uncompressed(TopDown(Parts(24)), {{Ink, Amber, Sky},
                                                   {Grey, Rose, Leaf}}); },
     {{Ink, Amber, Sky},
      {Grey, Rose, Leaf}}},
    {"SixteenBitDefaultIs555",
     [] { return Uncompressed(Parts(16), {{0x7FFF, 0x7C00, 0x03E0, 0x001F},
                                          {0x0000, 0x4210, 0x0421, 0x8000}}); },
     {{0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF},
      {0x000000, 0x848484, 0x080808, 0x000000}}},
    {"SixteenBitFields565",
     [] { return Uncompressed(Masked(16, 0xF800, 0x07E0, 0x001F), {{0xFFFF, 0x07E0, 0x0020},
                                                                   {0x8410, 0xF800, 0x0001}}); },
     {{0xFFFFFF, 0x00FF00, 0x000400},
      {0x848284, 0xFF0000, 0x000008}}},
    {"SixteenBitFieldsOneAndTenBitChannels",
     [] { return Uncompressed(Masked(16, 0x8000, 0x7FE0, 0x001F),
                              {{0x8000, 0x4000, 0x7FE0, 0x0020}}); },
     {{0xFF0000, 0x008000, 0x00FF00, 0x000000}}},
    {"ThirtyTwoBitDefaultIgnoresTopByte",
     [] { return Uncompressed(Parts(32), {{0xAA112233, 0x00FFFFFF},
                                          {0xFF000000, 0x00010203}}); },
     {{0x112233, 0xFFFFFF},
      {0x000000, 0x010203}}},
    {"ThirtyTwoBitFieldsBlueGreenRed",
     [] { return Uncompressed(Masked(32, 0x0000FF, 0x00FF00, 0xFF0000),
                              {{0x00332211, 0x000000FF}}); },
     {{0x112233, 0xFF0000}}},
    {"ThirtyTwoBitFieldsTenBitChannels",
     [] { return Uncompressed(Masked(32, 0x3FF00000, 0x000FFC00, 0x000003FF),
                              {{0x3FF00000, 0x20000000, 0x000003FF, 0x3FFFFFFF}}); },
     {{0xFF0000, 0x800000, 0x0000FF, 0xFFFFFF}}},
    {"Rle8RunsAbsoluteDeltaAndEscapes",
     [] { return RunLengths(8, 6, 3, {Grey, Ink, Amber, Sky, Rose, Leaf, White, Plum},
                            {0x03, 0x05,                         // three of index 5
                             0x00, 0x03, 0x01, 0x02, 0x03, 0x00, // indexes 1, 2, 3, a pad byte
                             0x00, 0x00,                         // end of line
                             0x00, 0x02, 0x02, 0x01,             // two right, one up
                             0x02, 0x07,                         // two of index 7
                             0x00, 0x01}); },                    // end of bitmap
     {{Grey, Grey, Plum, Plum,  Grey,  Grey},
      {Grey, Grey, Grey, Grey,  Grey,  Grey},
      {Leaf, Leaf, Leaf, Ink,   Amber, Sky}}},
    {"Rle4RunsAbsoluteDeltaAndEscapes",
     [] { return RunLengths(4, 7, 2, GreyRamp(Rose),
                            {0x00, 0x05, 0x12, 0x34, 0x50, 0x00, // indexes 1 to 5, a pad byte
                             0x02, 0x67,                         // indexes 6 and 7
                             0x00, 0x00,                         // end of line
                             0x03, 0xAB,                         // indexes 10, 11, 10
                             0x00, 0x02, 0x01, 0x00,             // one right
                             0x01, 0xC0,                         // index 12
                             0x00, 0x01}); },                    // end of bitmap
     {{0xAAAAAA, 0xBBBBBB, 0xAAAAAA, Rose,     0xCCCCCC, Rose,     Rose},
      {0x111111, 0x222222, 0x333333, 0x444444, 0x555555, 0x666666, 0x777777}}},
    {"Rle8EveryRowClosedWithoutEndOfBitmap",
     [] { return RunLengths(8, 2, 2, {Grey, Ink, Amber},
                            {0x02, 0x01, 0x00, 0x00, 0x02, 0x02, 0x00, 0x00}); },
     {{Amber, Amber},
      {Ink,   Ink}}},
    {"Rle8OnlyEndOfBitmapLeavesIndexZero",
     [] { return RunLengths(8, 3, 2, {Leaf, Ink}, {0x00, 0x01}); },
     {{Leaf, Leaf, Leaf},
      {Leaf, Leaf, Leaf}}},
    {"Rle8BytesAfterEndOfBitmapIgnored",
     [] { return RunLengths(8, 1, 1, {Leaf, Ink}, {0x01, 0x01, 0x00, 0x01, 0x05, 0x05}); },
     {{Ink}}},
    {"TwentyFourBitWithAPaletteForFewColours",
     [] { return Uncompressed(Parts(24, {Rose, Leaf}, 2), {{Sky, Ink}}); },
     {{Sky, Ink}}},
    {"PixelDataAfterAGap",
     [] { return WithGap(Uncompressed(Parts(8, {Rose, Leaf}, 2), {{1, 0}}), 6); },
     {{Leaf, Rose}}},
    {"BytesAfterThePixelDataIgnored",
     [] {
         // One 24-bit pixel takes three bytes and a pad byte. The five bytes added next belong to
         // no row, and the decoder must neither read them as pixels nor refuse the file for them.
         Bytes file = Uncompressed(Parts(24), {{Sky}});
         file.insert(file.end(), {1, 2, 3, 4, 5});
         return file;
     },
     {{Sky}}},
};
// clang-format on

void PrintTo(const Variant &row, std::ostream *out) {
    *out << row.name;
}

class DecodeTest : public ::testing::TestWithParam<Variant> {};

// The run-length variants show the order of rows and the fate of skipped pixels. In the Rle8 one
// the first bytes fill the bottom row. After the end of line the delta moves from column 0 of the
// middle row to column 2 of the top row, where two pixels of index 7 land. What was passed over
// keeps index 0, here Grey.
TEST_P(DecodeTest, GivesThePixels) {
    const Variant &variant = GetParam();
    const DecodedBitmap bitmap = DecodeBitmapFile(variant.file());
    // Calling front() needs a variant with at least one row, and the width is taken from that row
    // alone.
    EXPECT_EQ(bitmap.width, static_cast<std::int32_t>(variant.pixels.front().size()));
    EXPECT_EQ(bitmap.height, static_cast<std::int32_t>(variant.pixels.size()));
    std::vector<std::uint32_t> expected;
    // Joins the rows in table order, top row first with no padding between them, which is the
    // layout the decoded pixels must have.
    for (const std::vector<std::uint32_t> &row : variant.pixels)
        expected.insert(expected.end(), row.begin(), row.end());
    // The whole value is compared, so the decoder has to clear the top byte: 0xAA112233 in a
    // 32-bit file must come out as 0x112233.
    EXPECT_EQ(bitmap.pixels, expected);
}

// GoogleTest needs these names to be unique and made of letters, digits or underscores, so a new
// variant must keep to that.
INSTANTIATE_TEST_SUITE_P(Variants, DecodeTest, ::testing::ValuesIn(Variants),
                         [](const auto &row) { return std::string(row.param.name); });

// A bitmap as metafiles embed it: a file without its 14-byte file header.
Bytes WithoutFileHeader(Bytes file) {
    // The file must hold at least 14 bytes, since erasing past the end is undefined.
    file.erase(file.begin(), file.begin() + 14);
    return file;
}

// The span does not own its bytes, so they must live until the decoding is done. A temporary
// passed as the argument does, because it lasts to the end of the calling expression, and the
// returned bitmap has its own pixels.
DecodedBitmap DecodeDib(std::span<const std::uint8_t> dib) {
    const BitmapDecoder decoder(dib, BitmapStart::InfoHeader);
    DecodedBitmap bitmap{decoder.Width(), decoder.Height(), {}};
    // The buffer must have its full size before Decode gets a pointer into it. The cast comes
    // before the product so that it is worked out in std::size_t and not in 32 bits.
    bitmap.pixels.resize(static_cast<std::size_t>(bitmap.width) * bitmap.height);
    decoder.Decode(bitmap.pixels.data(), bitmap.width, 0);
    return bitmap;
}

// Without a file header the pixels must follow the colour tables, which
// every variant but the one with a gap before its pixels does.
std::vector<Variant> PixelsAfterTheirTables() {
    std::vector<Variant> variants;
    // The offset of the pixels is stored in the file header, so without that header a gap of six
    // bytes would be read as pixels. The name is compared as a string_view because != on two char
    // pointers compares addresses. If the variant is renamed, the name here must change with it.
    for (const Variant &variant : Variants)
        if (std::string_view(variant.name) != "PixelDataAfterAGap")
            variants.push_back(variant);
    return variants;
}

class DibDecodeTest : public ::testing::TestWithParam<Variant> {};

// Compares the two ways of reading with each other and not with the table, so it is DecodeTest
// that shows the pixels themselves to be right.
TEST_P(DibDecodeTest, WithoutItsFileHeaderGivesTheSamePixels) {
    const Bytes file = GetParam().file();
    const DecodedBitmap fromFile = DecodeBitmapFile(file);
    const DecodedBitmap fromDib = DecodeDib(WithoutFileHeader(file));
    EXPECT_EQ(fromDib.width, fromFile.width);
    EXPECT_EQ(fromDib.height, fromFile.height);
    EXPECT_EQ(fromDib.pixels, fromFile.pixels);
}

INSTANTIATE_TEST_SUITE_P(Variants, DibDecodeTest, ::testing::ValuesIn(PixelsAfterTheirTables()),
                         [](const auto &row) { return std::string(row.param.name); });

// The eight-bit bitmap is 40 header bytes, 8 of palette and 4 of pixels. Cut to 3 bytes it ends
// inside the header's size field, and cut to 44 it has one of its two palette entries. The 24-bit
// one cut to 46 has two of its pixel's three bytes. The last case writes the colour count at
// offset 32: 0x40000000 entries of 4 bytes make 2^32, which would wrap to 0 in 32 bits.
TEST(DecodeDib, RefusesWhatEndsBeforeItsPixels) {
    const Bytes eightBit = WithoutFileHeader(Uncompressed(Parts(8, {Rose, Leaf}, 2), {{1, 0}}));
    const Bytes twentyFour = WithoutFileHeader(Uncompressed(Parts(24, {Rose}, 1), {{Sky}}));
    const Bytes cut[] = {
        {},
        Truncated(eightBit, 3),
        Truncated(eightBit, 40 + 4),        // in the palette
        Truncated(twentyFour, 40 + 4 + 2),  // in the pixels, after a 24-bit palette
        With32(twentyFour, 32, 0x40000000), // a palette larger than the bitmap
    };
    // The cuts have different lengths (0, 3, 44, 46 and 48 bytes), so the size in the message
    // tells which one failed.
    for (const Bytes &dib : cut)
        EXPECT_THROW(DecodeDib(dib), EInvalidGraphic) << dib.size() << " bytes";
}

// No bytes at all is a valid empty picture for a file, whereas DecodeDib must throw on the same
// input.
TEST(DecodeBitmapFile, EmptyFileGivesEmptyPicture) {
    const DecodedBitmap bitmap = DecodeBitmapFile({});
    EXPECT_EQ(bitmap.width, 0);
    EXPECT_EQ(bitmap.height, 0);
    EXPECT_TRUE(bitmap.pixels.empty());
}

TEST(DecodeBitmapFile, LongestSideAccepted) {
    // One row of 16384 pixels, each of index 1, so each must come out as Amber. A width of 16385
    // is refused.
    const Rows row{std::vector<std::uint32_t>(16384, 1)};
    const DecodedBitmap bitmap = DecodeBitmapFile(Uncompressed(Parts(1, {Ink, Amber}), row));
    EXPECT_EQ(bitmap.width, 16384);
    EXPECT_EQ(bitmap.pixels, std::vector<std::uint32_t>(16384, Amber));
}

// The picture the build draws for drive C reads the same with Qt's reader.
TEST(DecodeBitmapFile, DefaultPictureReadsAsQtReadsIt) {
    std::ifstream input(TILES_BMP_PATH, std::ios::binary);
    const Bytes file{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
    // A file that cannot be opened gives no bytes, and DecodeBitmapFile takes that for an empty
    // picture without an error. Stopping here names the path instead.
    ASSERT_FALSE(file.empty()) << TILES_BMP_PATH;
    const DecodedBitmap bitmap = DecodeBitmapFile(file);
    QImage reference;
    ASSERT_TRUE(reference.loadFromData(file.data(), static_cast<int>(file.size()), "BMP"));
    // The sizes must agree before the loop, which uses the same x and y for both pictures.
    ASSERT_EQ(bitmap.width, reference.width());
    ASSERT_EQ(bitmap.height, reference.height());
    EXPECT_EQ(bitmap.width, 128);
    EXPECT_EQ(bitmap.height, 96);
    // QImage::pixel returns the alpha in the top byte, so the mask drops it before the comparison.
    for (std::int32_t y = 0; y < bitmap.height; ++y)
        for (std::int32_t x = 0; x < bitmap.width; ++x)
            ASSERT_EQ(bitmap.pixels[y * bitmap.width + x], reference.pixel(x, y) & 0xFFFFFF)
                << x << ", " << y;
}

} // namespace
