// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/drawing/BitmapFile.h"

#include "platform/drawing/BitmapRle.h"
#include "platform/drawing/LittleEndian.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Turns a Windows bitmap file held in memory into rows of 32-bit pixels, with red in bits 16 to
// 23, green below it, blue lowest and the caller's alpha added. The decoder's constructor does the
// checking in three steps: the headers, then masks and palette, then the pixel data. Each step
// relies on what the earlier ones left in the shared Layout, and a failed check throws
// EInvalidGraphic. Decode can therefore index the file without further tests. Run-length data go
// to functions of their own, all other formats through DecodeRows.
constexpr std::size_t FileHeaderSize = 14;
constexpr std::uint32_t InfoHeaderSize = 40; // BITMAPINFOHEADER
constexpr std::uint32_t CoreHeaderSize = 12; // BITMAPCOREHEADER
constexpr std::size_t MasksSize = 12;        // red, green and blue masks of BI_BITFIELDS

// The largest picture the reader accepts: 16384 pixels a side and 64 Mi
// pixels (256 MiB decoded) in all.
constexpr std::int64_t MaxSide = 16384;
// Tighter than two full sides: 16384 x 4096 is exactly the limit, and one more row at that width
// is refused.
constexpr std::int64_t MaxPixels = std::int64_t{64} << 20;

// Values of the compression field in the 40-byte header. The 12-byte header has no such field, so
// its layout keeps the default BI_RGB.
constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_RLE8 = 1;
constexpr std::uint32_t BI_RLE4 = 2;
constexpr std::uint32_t BI_BITFIELDS = 3;

// The masks BI_RGB implies: 5-5-5 at 16 bits per pixel, 8-8-8 at 32.
constexpr std::array<std::uint32_t, 3> Masks555 = {0x7C00, 0x03E0, 0x001F};
constexpr std::array<std::uint32_t, 3> Masks888 = {0xFF0000, 0x00FF00, 0x0000FF};

constexpr const char *STruncated = "Bitmap file is truncated";

} // namespace

// What the headers declare, checked against each other and against the file.
struct BitmapDecoder::Layout {
    // Zero only for an empty file, since ReadHeaders refuses it; Decode takes it as "nothing to
    // draw".
    std::int32_t width = 0;
    std::int32_t height = 0; // number of rows; the sign is in topDown
    bool topDown = false;
    int bitCount = 0;
    std::uint32_t compression = BI_RGB;
    BitmapPalette palette{}; // black beyond the file's own entries
    // Red, green and blue in this order, read from the file or implied by the bit count.
    std::array<std::uint32_t, 3> masks{};
    bool core = false;            // a 12-byte header, with an RGBTRIPLE palette
    std::uint32_t colorsUsed = 0; // palette entries; 0 means all that the bits allow
    std::size_t headersEnd = 0;   // where the masks or the palette begin
    // Counted from the start of the file, as the file header gives it. It is unchecked until
    // ReadColourTables has compared it with the end of the tables and of the file.
    std::size_t pixelsAt = 0;
};

namespace {

using Layout = BitmapDecoder::Layout;

[[noreturn]] void Fail(const std::string &message) {
    throw EInvalidGraphic(message);
}

// Lets through only the pairs that the decoding below has a branch for, so that the default case
// in DecodeRows can be sure of 32 bits per pixel.
void CheckCombination(int bitCount, std::uint32_t compression, bool core) {
    bool fits = false;
    switch (compression) {
    case BI_RGB:
        // The 12-byte header goes with 1, 4, 8 and 24 bits only.
        fits = bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 ||
               (!core && (bitCount == 16 || bitCount == 32));
        break;
    case BI_RLE8:
        fits = bitCount == 8;
        break;
    case BI_RLE4:
        fits = bitCount == 4;
        break;
    case BI_BITFIELDS:
        fits = bitCount == 16 || bitCount == 32;
        break;
    default:
        Fail("Unsupported bitmap compression " + std::to_string(compression));
    }
    if (!fits)
        Fail("Unsupported bitmap format: " + std::to_string(bitCount) +
             " bits per pixel with compression " + std::to_string(compression));
}

// Each mask must be one run of set bits within the pixel, and no two may
// share a bit.
void CheckMasks(const std::array<std::uint32_t, 3> &masks, int bitCount) {
    const std::uint64_t limit = bitCount == 16 ? 0xFFFF : 0xFFFFFFFF;
    for (const std::uint32_t mask : masks) {
        // Shifted down to bit 0, an unbroken run is one less than a power of two: 0x07E0 becomes
        // 0x3F, and 0x3F & 0x40 is 0. A mask with a gap such as 0x05 leaves 5 & 6 = 4. Zero is
        // kept out of the shift, as its 32 trailing zeros would make the shift undefined.
        const std::uint32_t run = mask == 0 ? 0 : mask >> std::countr_zero(mask);
        if (mask == 0 || mask > limit || (run & (run + 1)) != 0)
            Fail("Bitmap colour masks must be contiguous runs of bits within the pixel");
    }
    if ((masks[0] & masks[1]) != 0 || (masks[0] & masks[2]) != 0 || (masks[1] & masks[2]) != 0)
        Fail("Bitmap colour masks overlap");
}

// The information header at headerAt, checked in itself.
Layout ReadInfoHeader(std::span<const std::uint8_t> bytes, std::size_t headerAt) {
    if (bytes.size() < headerAt + 4)
        Fail(STruncated);
    const std::uint32_t headerSize = ReadU32(bytes.data() + headerAt);
    if (headerSize != InfoHeaderSize && headerSize != CoreHeaderSize)
        Fail("Unsupported bitmap header size " + std::to_string(headerSize));
    if (bytes.size() < headerAt + headerSize)
        Fail(STruncated);

    const std::uint8_t *header = bytes.data() + headerAt;
    Layout layout;
    layout.core = headerSize == CoreHeaderSize;
    layout.headersEnd = headerAt + headerSize;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint16_t planes = 0;
    if (layout.core) {
        width = ReadU16(header + 4);
        height = ReadU16(header + 6);
        planes = ReadU16(header + 8);
        layout.bitCount = ReadU16(header + 10);
    } else {
        width = static_cast<std::int32_t>(ReadU32(header + 4));
        height = static_cast<std::int32_t>(ReadU32(header + 8));
        planes = ReadU16(header + 12);
        layout.bitCount = ReadU16(header + 14);
        layout.compression = ReadU32(header + 16);
        layout.colorsUsed = ReadU32(header + 32);
    }
    if (planes != 1)
        Fail("Bitmap has " + std::to_string(planes) + " colour planes instead of 1");
    if (width <= 0)
        Fail("Bitmap width is not positive");
    if (height == 0)
        Fail("Bitmap height is zero");
    layout.topDown = height < 0;
    height = std::abs(height);
    if (width > MaxSide || height > MaxSide || width * height > MaxPixels)
        Fail("Bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
             " pixels is too large");
    layout.width = static_cast<std::int32_t>(width);
    layout.height = static_cast<std::int32_t>(height);
    CheckCombination(layout.bitCount, layout.compression, layout.core);
    const bool runLengths = layout.compression == BI_RLE8 || layout.compression == BI_RLE4;
    if (runLengths && layout.topDown)
        Fail("Run-length encoded bitmap cannot be top-down");
    return layout;
}

// The file header and the information header, checked against each other.
Layout ReadFileHeaders(std::span<const std::uint8_t> file) {
    if (file.size() < 2 || file[0] != 'B' || file[1] != 'M')
        Fail("Not a bitmap file");
    Layout layout = ReadInfoHeader(file, FileHeaderSize);
    layout.pixelsAt = ReadU32(file.data() + 10);
    return layout;
}

// The information header of a bitmap without a file header, whose pixels
// follow its masks and its palette.
Layout ReadDibHeaders(std::span<const std::uint8_t> dib) {
    Layout layout = ReadInfoHeader(dib, 0);
    const std::uint64_t entries = layout.colorsUsed != 0 ? layout.colorsUsed
                                  : layout.bitCount <= 8 ? std::uint64_t{1} << layout.bitCount
                                                         : 0;
    const std::size_t masks = layout.compression == BI_BITFIELDS ? MasksSize : 0;
    layout.pixelsAt = layout.headersEnd + masks + entries * (layout.core ? 3 : 4);
    return layout;
}

// The masks and the palette between the headers and the pixel data.
void ReadColourTables(std::span<const std::uint8_t> file, Layout &layout) {
    const std::uint8_t *data = file.data();
    std::size_t at = layout.headersEnd;
    if (layout.compression == BI_BITFIELDS) {
        // ReadHeaders has made sure that the file reaches headersEnd, so the subtraction cannot
        // wrap around.
        if (file.size() - at < MasksSize)
            Fail(STruncated);
        layout.masks = {ReadU32(data + at), ReadU32(data + at + 4), ReadU32(data + at + 8)};
        CheckMasks(layout.masks, layout.bitCount);
        at += MasksSize;
    } else {
        // Set even for bit counts that use no masks: DecodeRows builds its channels for every
        // picture, and with a zero mask the loop in Replicate would step by 0 and never end.
        layout.masks = layout.bitCount == 16 ? Masks555 : Masks888;
    }

    // Pictures of more than 8 bits per pixel may carry a palette for
    // displays with few colours; the pixel offset skips it.
    if (layout.bitCount <= 8) {
        const std::uint32_t mostColors = 1u << layout.bitCount;
        if (layout.colorsUsed > mostColors)
            Fail("Bitmap declares " + std::to_string(layout.colorsUsed) + " palette colours for " +
                 std::to_string(layout.bitCount) + " bits per pixel");
        // At 4 bits per pixel a count of 0 stands for 16 entries and a count of 5 for five; the
        // remaining indices then stay black.
        const std::size_t entries = layout.colorsUsed == 0 ? mostColors : layout.colorsUsed;
        const std::size_t entrySize = layout.core ? 3 : 4; // RGBTRIPLE or RGBQUAD
        // Counts the whole entries that the rest of the file can hold, so the loop below stays
        // inside it.
        if ((file.size() - at) / entrySize < entries)
            Fail(STruncated);
        // The file stores blue, green, red: the bytes FF 80 00 become 0x0080FF. The fourth byte of
        // a 4-byte entry is ignored.
        for (std::size_t i = 0; i < entries; ++i, at += entrySize)
            layout.palette[i] = data[at + 2] << 16 | data[at + 1] << 8 | data[at];
        if (layout.pixelsAt < at)
            Fail("Bitmap palette overlaps the pixel data");
    }
    // Reached with or without a palette; a gap between the tables and the pixel data is allowed.
    if (layout.pixelsAt < at)
        Fail("Bitmap pixel data start inside its headers");
    if (layout.pixelsAt > file.size())
        Fail("Bitmap pixel data start past the end of the file");
}

// Widens a channel of `bits` bits (1 to 8) to 8 by repeating its bits, so
// that full intensity is 255 and zero stays 0.
std::uint8_t Replicate(std::uint32_t value, int bits) {
    std::uint32_t wide = 0;
    // Copies of the value are laid side by side from the top bit down, the last one cut off. For 5
    // bits the shifts are 3 and -2: 22 (10110) gives 176 | 5 = 181 (10110101).
    for (int shift = 8 - bits; shift > -bits; shift -= bits)
        wide |= shift >= 0 ? value << shift : value >> -shift;
    return static_cast<std::uint8_t>(wide);
}

// One colour channel of a 16- or 32-bit pixel: its bits, at most the top
// eight of them, and their 8-bit levels.
struct Channel {
    explicit Channel(std::uint32_t channelMask) : mask(channelMask) {
        const int bits = std::popcount(mask);
        const int kept = std::min(bits, 8);
        // Drops the low bits of a channel wider than eight. The ten-bit mask 0x3FF00000 has 20
        // zeros below it, so the shift is 20 + 10 - 8 = 22; the five-bit 0x7C00 keeps all its bits
        // with a shift of 10.
        shift = std::countr_zero(mask) + bits - kept;
        // Worked out once per picture, so that a pixel costs only a mask, a shift and a lookup.
        // Masked and shifted values stay below 1 << kept, so the unfilled rest of the table is not
        // reached.
        for (std::uint32_t value = 0; value < (1u << kept); ++value)
            levels[value] = Replicate(value, kept);
    }
    std::uint32_t operator()(std::uint32_t pixel) const { return levels[(pixel & mask) >> shift]; }

    std::uint32_t mask;
    int shift = 0;
    std::array<std::uint8_t, 256> levels{};
};

// The palette with alpha in every entry.
BitmapPalette WithAlpha(const BitmapPalette &palette, std::uint32_t alpha) {
    BitmapPalette result;
    // Palette entries are built from three colour bytes and have their top byte clear, so OR is
    // enough to put alpha there.
    std::transform(palette.begin(), palette.end(), result.begin(),
                   [alpha](std::uint32_t colour) { return colour | alpha; });
    return result;
}

// A row of 1 or 4 bits per pixel, byte by byte; the leftmost pixel is in
// a byte's high bits.
template <int Bits>
void DecodePackedRow(const std::uint8_t *source, std::int32_t width, const BitmapPalette &palette,
                     std::uint32_t *target) {
    constexpr int PerByte = 8 / Bits;
    constexpr std::uint8_t IndexMask = (1u << Bits) - 1;
    // A row of 10 pixels at 1 bit has one whole byte and 2 pixels left over. At 4 bits the byte
    // 0xA3 gives index 10, then index 3.
    const std::int32_t wholeBytes = width / PerByte;
    for (std::int32_t i = 0; i < wholeBytes; ++i, target += PerByte) {
        const std::uint8_t byte = source[i];
        for (int k = 0; k < PerByte; ++k)
            target[k] = palette[(byte >> (8 - Bits * (k + 1))) & IndexMask];
    }
    // When the width fills its bytes exactly this is 0, and the byte behind them is not read.
    const int rest = width % PerByte;
    for (int k = 0; k < rest; ++k)
        target[k] = palette[(source[wholeBytes] >> (8 - Bits * (k + 1))) & IndexMask];
}

std::int64_t RowBytes(const Layout &layout) {
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 =
    // 3 units of 32 bits, so 12 bytes for 9 in use.
    return (std::int64_t{layout.width} * layout.bitCount + 31) / 32 * 4;
}

void DecodeRows(std::span<const std::uint8_t> file, const Layout &layout, std::uint32_t *pixels,
                std::ptrdiff_t stride, std::uint32_t alpha) {
    const std::int64_t rowBytes = RowBytes(layout);
    const BitmapPalette palette = WithAlpha(layout.palette, alpha);
    const Channel red(layout.masks[0]);
    const Channel green(layout.masks[1]);
    const Channel blue(layout.masks[2]);
    const auto colour = [&](std::uint32_t pixel) {
        return red(pixel) << 16 | green(pixel) << 8 | blue(pixel) | alpha;
    };
    const std::int32_t width = layout.width;
    for (std::int32_t y = 0; y < layout.height; ++y) {
        // Rows stand bottom row first unless the picture is top-down: with 3 rows, target row 0
        // comes from file row 2.
        const std::int32_t fileRow = layout.topDown ? y : layout.height - 1 - y;
        const std::uint8_t *source = file.data() + layout.pixelsAt + fileRow * rowBytes;
        // The stride counts pixels, not bytes, as target is a pointer to 32-bit values.
        std::uint32_t *target = pixels + y * stride;
        switch (layout.bitCount) {
        case 1:
            DecodePackedRow<1>(source, width, palette, target);
            break;
        case 4:
            DecodePackedRow<4>(source, width, palette, target);
            break;
        case 8:
            for (std::int32_t x = 0; x < width; ++x)
                target[x] = palette[source[x]];
            break;
        case 16:
            for (std::int32_t x = 0; x < width; ++x)
                target[x] = colour(ReadU16(source + 2 * x));
            break;
        case 24:
            for (std::int32_t x = 0; x < width; ++x, source += 3)
                target[x] = source[2] << 16 | source[1] << 8 | source[0] | alpha;
            break;
        default: // 32
            // A shortcut with the same result as the channels would give. The top byte lies
            // outside the masks and is cleared, so that it cannot mix with alpha.
            if (layout.masks == Masks888)
                for (std::int32_t x = 0; x < width; ++x)
                    target[x] = (ReadU32(source + 4 * x) & 0xFFFFFF) | alpha;
            else
                for (std::int32_t x = 0; x < width; ++x)
                    target[x] = colour(ReadU32(source + 4 * x));
        }
    }
}

bool RunLengthEncoded(const Layout &layout) {
    return layout.compression == BI_RLE8 || layout.compression == BI_RLE4;
}

// The run-length data run to the end of the file; biSizeImage is not consulted.
std::span<const std::uint8_t> RunLengthData(std::span<const std::uint8_t> file,
                                            const Layout &layout) {
    // pixelsAt may equal the file size, which gives an empty span, but it is never larger once
    // ReadColourTables has passed.
    return file.subspan(layout.pixelsAt);
}

// Meant for run-length layouts only: every compression other than BI_RLE8 answers 4.
int RunLengthBits(const Layout &layout) {
    return layout.compression == BI_RLE8 ? 8 : 4;
}

// Checks that the pixel data hold the whole picture.
void CheckPixelData(std::span<const std::uint8_t> file, const Layout &layout) {
    if (RunLengthEncoded(layout)) {
        // Checked with the same data, bit count and size that Decode later passes to
        // DecodeRunLengths.
        CheckRunLengths(RunLengthData(file, layout), RunLengthBits(layout), layout.width,
                        layout.height);
        return;
    }
    // Every row must be there in full, the padding of the last one included. The subtraction
    // cannot wrap, as pixelsAt has been checked against the file size.
    if (static_cast<std::int64_t>(file.size() - layout.pixelsAt) < RowBytes(layout) * layout.height)
        Fail(STruncated);
}

} // namespace

BitmapDecoder::BitmapDecoder(std::span<const std::uint8_t> bytes, BitmapStart start)
    : FBytes(bytes) {
    FLayout = std::make_unique<Layout>();
    const bool fileHeader = start == BitmapStart::FileHeader;
    if (fileHeader && bytes.empty())
        return;
    *FLayout = fileHeader ? ReadFileHeaders(bytes) : ReadDibHeaders(bytes);
    ReadColourTables(bytes, *FLayout);
    CheckPixelData(bytes, *FLayout);
}

// Defaulted here, where Layout is a complete type, as deleting it through a unique_ptr requires.
BitmapDecoder::~BitmapDecoder() = default;

std::int32_t BitmapDecoder::Width() const {
    return FLayout->width;
}

std::int32_t BitmapDecoder::Height() const {
    return FLayout->height;
}

void BitmapDecoder::Decode(std::uint32_t *pixels, std::ptrdiff_t stride,
                           std::uint32_t alpha) const {
    const Layout &layout = *FLayout;
    if (layout.width == 0)
        return;
    if (!RunLengthEncoded(layout)) {
        DecodeRows(FBytes, layout, pixels, stride, alpha);
        return;
    }
    // Pixels that no run sets take palette index 0.
    const BitmapPalette palette = WithAlpha(layout.palette, alpha);
    for (std::int32_t y = 0; y < layout.height; ++y)
        std::fill_n(pixels + y * stride, layout.width, palette[0]);
    DecodeRunLengths(RunLengthData(FBytes, layout), RunLengthBits(layout), layout.width,
                     layout.height, palette, pixels, stride);
}

DecodedBitmap DecodeBitmapFile(std::span<const std::uint8_t> file) {
    const BitmapDecoder decoder(file);
    DecodedBitmap bitmap;
    bitmap.width = decoder.Width();
    bitmap.height = decoder.Height();
    bitmap.pixels.resize(static_cast<std::size_t>(bitmap.width) * bitmap.height);
    // Rows follow each other without a gap, and with alpha 0 the top byte of each pixel stays 0.
    // An empty file gives a 0 x 0 bitmap without pixels.
    decoder.Decode(bitmap.pixels.data(), bitmap.width, 0);
    return bitmap;
}
