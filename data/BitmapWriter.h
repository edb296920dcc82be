// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A small writer of Windows bitmap files for our generators and tests. It
// writes the parts exactly as given, so that tests can also make files that
// are wrong on purpose: nothing is checked or derived but the header fields
// that follow from the parts' sizes.
#include <cstdint>
#include <string>
#include <vector>

constexpr std::uint32_t BitmapRgb = 0;       // BI_RGB
constexpr std::uint32_t BitmapRle8 = 1;      // BI_RLE8
constexpr std::uint32_t BitmapRle4 = 2;      // BI_RLE4
constexpr std::uint32_t BitmapBitFields = 3; // BI_BITFIELDS

struct BitmapFileParts {
    std::int32_t width = 0;
    // Negative: the rows are stored top-down.
    std::int32_t height = 0;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = BitmapRgb;
    // The 12-byte BITMAPCOREHEADER (RGBTRIPLE palette, 16-bit sizes)
    // instead of the 40-byte BITMAPINFOHEADER (RGBQUAD palette).
    bool coreHeader = false;
    std::uint16_t planes = 1;
    std::uint32_t colorsUsed = 0; // biClrUsed
    // Colours 0x00RRGGBB, written after the header (and the masks).
    std::vector<std::uint32_t> palette;
    // Written right after the 40-byte header when not empty.
    std::vector<std::uint32_t> masks;
    // The pixel data as they stand in the file, placed right after the palette.
    std::vector<std::uint8_t> pixelData;
};

std::vector<std::uint8_t> WriteBitmapFile(const BitmapFileParts &parts);

// Packs rows of pixel values, given top-down, as uncompressed pixel data of
// bitCount bits: palette indexes at 1, 4 and 8 bits (leftmost pixel in the
// high bits), 16-bit values, 0x00RRGGBB colours at 24 bits, 32-bit values.
// Each row is padded to 4 bytes; the rows are stored bottom-up unless topDown.
std::vector<std::uint8_t> PackRows(const std::vector<std::vector<std::uint32_t>> &rows,
                                   int bitCount, bool topDown = false);

// Writes rows of 0x00RRGGBB colours, given top-down, to path as an
// uncompressed 24-bit bitmap file; false when the file cannot be written.
bool WriteRgbBitmapFile(const std::vector<std::vector<std::uint32_t>> &rows,
                        const std::string &path);
