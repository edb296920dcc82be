// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/BitmapWriter.h"

#include "data/LittleEndian.h"

#include <fstream>

namespace {

// Turns pixel rows into the bytes of a Windows bitmap file. PackRows makes the padded pixel data,
// WriteBitmapFile puts headers, masks and palette in front of it, and WriteRgbBitmapFile chains
// the two and saves the result. WriteBitmapFile does not compare the pixel data with the width,
// height or bit count, so a caller filling BitmapFileParts must keep them in step to get a valid
// file.
constexpr std::uint32_t FileHeaderSize = 14;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint16_t RgbBits = 24;

} // namespace

std::vector<std::uint8_t> WriteBitmapFile(const BitmapFileParts &parts) {
    const std::uint32_t headerSize = parts.coreHeader ? CoreHeaderSize : InfoHeaderSize;
    const std::uint32_t entrySize = parts.coreHeader ? 3 : 4;
    // With the 40-byte header and 16 palette colours this is 14 + 40 + 4 * 16 = 118; a plain
    // 24-bit file gives 54.
    const std::uint32_t pixelsAt = FileHeaderSize + headerSize +
                                   4 * static_cast<std::uint32_t>(parts.masks.size()) +
                                   entrySize * static_cast<std::uint32_t>(parts.palette.size());
    const std::uint32_t fileSize = pixelsAt + static_cast<std::uint32_t>(parts.pixelData.size());

    std::vector<std::uint8_t> bytes{'B', 'M'};
    Put32(bytes, fileSize);
    Put32(bytes, 0); // reserved
    Put32(bytes, pixelsAt);
    Put32(bytes, headerSize);
    if (parts.coreHeader) {
        // The short header keeps only the low 16 bits of each size and has no room for compression
        // or colorsUsed, which are ignored.
        Put16(bytes, static_cast<std::uint32_t>(parts.width));
        Put16(bytes, static_cast<std::uint32_t>(parts.height));
        Put16(bytes, parts.planes);
        Put16(bytes, parts.bitCount);
    } else {
        Put32(bytes, static_cast<std::uint32_t>(parts.width));
        Put32(bytes, static_cast<std::uint32_t>(parts.height));
        Put16(bytes, parts.planes);
        Put16(bytes, parts.bitCount);
        Put32(bytes, parts.compression);
        Put32(bytes, static_cast<std::uint32_t>(parts.pixelData.size())); // biSizeImage
        Put32(bytes, 2835); // 72 dots per inch, in pixels per metre
        Put32(bytes, 2835);
        Put32(bytes, parts.colorsUsed);
        Put32(bytes, 0); // biClrImportant: all
    }
    for (const std::uint32_t mask : parts.masks)
        Put32(bytes, mask);
    for (const std::uint32_t colour : parts.palette) {
        // Low byte first, so 0x00RRGGBB is stored as blue, green, red; the longer palette entry
        // adds a zero byte.
        bytes.push_back(static_cast<std::uint8_t>(colour));
        bytes.push_back(static_cast<std::uint8_t>(colour >> 8));
        bytes.push_back(static_cast<std::uint8_t>(colour >> 16));
        if (!parts.coreHeader)
            bytes.push_back(0);
    }
    bytes.insert(bytes.end(), parts.pixelData.begin(), parts.pixelData.end());
    return bytes;
}

std::vector<std::uint8_t> PackRows(const std::vector<std::vector<std::uint32_t>> &rows,
                                   int bitCount, bool topDown) {
    std::vector<std::uint8_t> data;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::vector<std::uint32_t> &row = rows[topDown ? i : rows.size() - 1 - i];
        std::vector<std::uint8_t> packed;
        if (bitCount < 8) {
            packed.assign((row.size() * bitCount + 7) / 8, 0);
            for (std::size_t x = 0; x < row.size(); ++x) {
                const std::size_t bit = x * bitCount;
                // At 4 bits, pixel 0 is shifted by 4 and pixel 1 by 0. The bits are ORed in, so a
                // value wider than bitCount would spill into the pixel to its left.
                packed[bit / 8] |= static_cast<std::uint8_t>(row[x] << (8 - bitCount - bit % 8));
            }
        } else {
            for (const std::uint32_t value : row)
                for (int byte = 0; byte < bitCount / 8; ++byte)
                    packed.push_back(static_cast<std::uint8_t>(value >> (8 * byte)));
        }
        // Three 24-bit pixels take 9 bytes and are padded to 12.
        packed.resize((packed.size() + 3) / 4 * 4, 0);
        data.insert(data.end(), packed.begin(), packed.end());
    }
    return data;
}

bool WriteRgbBitmapFile(const std::vector<std::vector<std::uint32_t>> &rows,
                        const std::string &path) {
    BitmapFileParts parts;
    // The first row sets the width, so all rows must be equally long. No rows give a 0 by 0 image
    // that is headers only.
    parts.width = rows.empty() ? 0 : static_cast<std::int32_t>(rows.front().size());
    parts.height = static_cast<std::int32_t>(rows.size());
    parts.bitCount = RgbBits;
    parts.pixelData = PackRows(rows, RgbBits);
    const std::vector<std::uint8_t> file = WriteBitmapFile(parts);
    std::ofstream output(path, std::ios::binary);
    output.write(reinterpret_cast<const char *>(file.data()),
                 static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(output);
}
