// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/IconWriter.h"

#include "data/BitmapWriter.h"
#include "data/LittleEndian.h"

namespace {

// Builds an icon file around a bitmap made by the bitmap writer. The colour rows and the mask rows
// are packed separately and joined as one pixel block, WriteBitmapFile adds header and palette,
// and the result goes behind a directory entry without its 14-byte file header.
constexpr std::size_t BitmapFileHeaderSize = 14;
constexpr std::uint32_t IconDirectorySize = 6 + 16;
constexpr std::uint16_t IconType = 1;
constexpr std::uint16_t ColourBits = 4;
constexpr std::uint16_t MaskBits = 1;

} // namespace

std::vector<std::uint8_t> WriteIconFile(const IconImage &image) {
    const auto height = static_cast<std::int32_t>(image.pixels.size());
    const auto width = static_cast<std::int32_t>(height > 0 ? image.pixels.front().size() : 0);

    // Both bitmaps are stored bottom-up, the colours first.
    BitmapFileParts parts;
    parts.width = width;
    parts.height = 2 * height;
    parts.bitCount = ColourBits;
    parts.palette = image.palette;
    parts.pixelData = PackRows(image.pixels, ColourBits);
    const std::vector<std::uint8_t> mask = PackRows(image.mask, MaskBits);
    parts.pixelData.insert(parts.pixelData.end(), mask.begin(), mask.end());
    const std::vector<std::uint8_t> bitmap = WriteBitmapFile(parts);
    // For 32 x 32 pixels and 16 colours: 40 header + 64 palette + 512 colour + 128 mask bytes =
    // 744.
    const auto imageSize = static_cast<std::uint32_t>(bitmap.size() - BitmapFileHeaderSize);

    std::vector<std::uint8_t> file;
    Put16(file, 0); // reserved
    Put16(file, IconType);
    Put16(file, 1); // one image
    // One byte for each side: 256 becomes 0, which is how icon files express it.
    file.push_back(static_cast<std::uint8_t>(width));
    file.push_back(static_cast<std::uint8_t>(height));
    file.push_back(static_cast<std::uint8_t>(image.palette.size()));
    file.push_back(0); // reserved
    Put16(file, 1);    // planes
    Put16(file, ColourBits);
    Put32(file, imageSize);
    Put32(file, IconDirectorySize);
    file.insert(file.end(), bitmap.begin() + BitmapFileHeaderSize, bitmap.end());
    return file;
}
