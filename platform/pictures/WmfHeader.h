// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The headers of a placeable Windows metafile, checked before the metafile
// player sees the file: the 22-byte placeable header (key 0x9AC6CDD7, the
// frame in metafile units, units per inch, checksum) and the 18-byte
// metafile header after it.
#include <cstdint>
#include <span>

constexpr std::size_t PlaceableHeaderSize = 22;
constexpr std::size_t MetaHeaderSize = 18;

// Whether file begins with the placeable key.
bool HasPlaceableKey(std::span<const std::uint8_t> file);

// The frame's size in screen pixels at 96 per inch, each side at least 1.
struct WmfNaturalSize {
    int width = 0;
    int height = 0;
};

// Checks both headers and returns the frame's size. Raises EInvalidGraphic
// unless the key and the checksum (the exclusive or of the first ten 16-bit
// words) match, there is at least one unit per inch, the frame is neither
// empty nor inverted and at most 16384 pixels a side, and the metafile
// header is one of memory or disk type, 9 words long, whose largest record
// fits in the file.
WmfNaturalSize CheckWmfHeaders(std::span<const std::uint8_t> file);
