// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pictures/DibImage.h"

#include "platform/drawing/BitmapImage.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t BitFields = 3;
constexpr std::uint32_t MasksSize = 12;

// Little-endian, without a bounds check of its own: the caller makes sure that offset + 1 lies
// within the span.
std::uint32_t U16(std::span<const std::uint8_t> at, std::size_t offset) {
    return static_cast<std::uint32_t>(at[offset] | at[offset + 1] << 8);
}

std::uint32_t U32(std::span<const std::uint8_t> at, std::size_t offset) {
    return U16(at, offset) | U16(at, offset + 2) << 16;
}

// Writes the low four bytes of value, lowest first, over bytes that must already exist.
void Put32(std::vector<std::uint8_t> &bytes, std::size_t at, std::uint64_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

struct DibLayout {
    std::int64_t pixels = 0;
    // Where the pixels begin, from the start of the information header.
    std::uint64_t pixelsAt = 0;
};

// What the information header declares; the bitmap reader checks the rest.
DibLayout Layout(std::span<const std::uint8_t> dib) {
    if (dib.size() < 4)
        throw EInvalidGraphic("Embedded bitmap is truncated");
    const std::uint32_t headerSize = U32(dib, 0);
    // Past this check each fixed field read below is in range: the furthest ends at byte 36 of 40,
    // or 12 of 12 in a core header.
    if ((headerSize != CoreHeaderSize && headerSize != InfoHeaderSize) || dib.size() < headerSize)
        throw EInvalidGraphic("Unsupported embedded bitmap header");
    const bool core = headerSize == CoreHeaderSize;
    // The information header's sides are signed, the core header's not.
    const std::int64_t width =
        core ? std::int64_t{U16(dib, 4)} : std::int64_t{static_cast<std::int32_t>(U32(dib, 4))};
    // The height may be negative, for rows stored top to bottom. Widened to 64 bits, even
    // -2147483648 has an absolute value.
    const std::int64_t height =
        core ? std::int64_t{U16(dib, 6)} : std::int64_t{static_cast<std::int32_t>(U32(dib, 8))};
    const std::uint32_t bitCount = U16(dib, core ? 10 : 14);
    const std::uint32_t compression = core ? 0 : U32(dib, 16);
    const std::uint32_t colorsUsed = core ? 0 : U32(dib, 32);
    // A count of zero means a full table for up to 8 bits a pixel and none above that. With 8 bits
    // and a 40-byte header, 256 entries of 4 bytes put the pixels at 1064; a core header has
    // 3-byte entries, giving 12 + 768 = 780.
    const std::uint64_t entries =
        colorsUsed != 0 ? colorsUsed : (bitCount <= 8 ? std::uint64_t{1} << bitCount : 0);
    // Computed in 64 bits, so that a huge declared colour count cannot wrap round to a small
    // offset.
    std::uint64_t pixelsAt = headerSize + entries * (core ? 3 : 4);
    if (compression == BitFields)
        pixelsAt += MasksSize;
    return {width * std::abs(height), pixelsAt};
}

} // namespace

QImage DecodeDib(std::span<const std::uint8_t> dib, std::int64_t maxPixels) {
    const DibLayout layout = Layout(dib);
    // Checked on the declared sides alone, before the bytes are copied or decoded.
    if (layout.pixels > maxPixels)
        throw EInvalidGraphic("Embedded bitmap is too large");
    if (layout.pixelsAt > dib.size())
        throw EInvalidGraphic("Embedded bitmap is truncated");
    // The file header the reader expects: "BM", the file size, two reserved
    // words and the offset of the pixels.
    std::vector<std::uint8_t> file(FileHeaderSize, 0);
    file[0] = 'B';
    file[1] = 'M';
    Put32(file, 2, FileHeaderSize + dib.size());
    // Counted from the start of the file, hence the extra 14: pixels at 1064 in the dib are at
    // 1078 here.
    Put32(file, 10, FileHeaderSize + layout.pixelsAt);
    file.insert(file.end(), dib.begin(), dib.end());

    QImage image = ReadImage(file);
    if (image.isNull())
        throw EInvalidGraphic("Embedded bitmap is empty");
    return image;
}
