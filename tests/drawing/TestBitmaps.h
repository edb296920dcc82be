// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The test side of the bitmap writer: whole files of every variant built
// from their parts, and the small edits that make a good file bad.
#include "data/BitmapWriter.h"
#include "data/LittleEndian.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using Rows = std::vector<std::vector<std::uint32_t>>;

// An uncompressed file of rows (top-down) at bitCount bits; a negative
// height in the parts is taken from rows and made negative.
inline Bytes Uncompressed(BitmapFileParts parts, const Rows &rows) {
    const bool topDown = parts.height < 0;
    parts.width = static_cast<std::int32_t>(rows.front().size());
    parts.height = static_cast<std::int32_t>(rows.size()) * (topDown ? -1 : 1);
    parts.pixelData = PackRows(rows, parts.bitCount, topDown);
    return WriteBitmapFile(parts);
}

// A run-length-encoded file; the data are given byte by byte.
inline Bytes RunLengths(std::uint16_t bitCount, std::int32_t width, std::int32_t height,
                        std::vector<std::uint32_t> palette, std::initializer_list<int> data) {
    BitmapFileParts parts;
    parts.width = width;
    parts.height = height;
    parts.bitCount = bitCount;
    parts.compression = bitCount == 8 ? BitmapRle8 : BitmapRle4;
    parts.palette = std::move(palette);
    parts.colorsUsed = static_cast<std::uint32_t>(parts.palette.size());
    for (const int byte : data)
        parts.pixelData.push_back(static_cast<std::uint8_t>(byte));
    return WriteBitmapFile(parts);
}

// Byte offsets of header fields that the edits below change.
constexpr std::size_t PixelOffsetAt = 10;
constexpr std::size_t HeaderSizeAt = 14;

inline Bytes With32(Bytes file, std::size_t at, std::uint32_t value) {
    Set32(file, at, value);
    return file;
}

inline Bytes Truncated(Bytes file, std::size_t size) {
    file.resize(size);
    return file;
}

inline Bytes WithoutLast(Bytes file, std::size_t count) {
    file.resize(file.size() - count);
    return file;
}

// Moves the pixel data back by gap bytes and points the offset at them.
inline Bytes WithGap(Bytes file, std::size_t gap) {
    const std::uint32_t pixelsAt =
        file[PixelOffsetAt] | file[PixelOffsetAt + 1] << 8 | file[PixelOffsetAt + 2] << 16;
    file.insert(file.begin() + pixelsAt, gap, 0xEE);
    return With32(file, PixelOffsetAt, pixelsAt + static_cast<std::uint32_t>(gap));
}
