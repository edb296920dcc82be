// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/drawing/BitmapRle.h"

#include "platform/drawing/BitmapFile.h"

#include <algorithm>

namespace {

// The second byte after a zero first byte: an escape.
constexpr std::uint8_t EndOfLine = 0;
constexpr std::uint8_t EndOfBitmap = 1;
constexpr std::uint8_t Delta = 2;

constexpr const char *SRleEndsEarly = "Run-length data end before the bitmap does";
constexpr const char *SRleOutside = "Run-length data reach outside the bitmap";

// Pixel i of a run: in RLE4 the high nibble comes first.
std::uint8_t Nibble(std::uint8_t byte, std::size_t i) {
    return i % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

// Walks the data once, checking every step against the picture before it
// is taken; with pixels it also writes the colours the runs set. Rows are
// counted from the bottom, as the data count them.
void Walk(std::span<const std::uint8_t> data, int bitsPerPixel, std::int32_t width,
          std::int32_t height, const BitmapPalette *palette, std::uint32_t *pixels,
          std::ptrdiff_t stride) {
    const bool rle8 = bitsPerPixel == 8;
    std::size_t at = 0;
    std::int64_t x = 0;
    std::int64_t y = 0;
    const auto row = [&]() { return pixels + (height - 1 - y) * stride; };
    while (true) {
        if (data.size() - at < 2) {
            // Data that close every row with end-of-line need no end-of-bitmap.
            if (y >= height)
                return;
            throw EInvalidGraphic(SRleEndsEarly);
        }
        const std::uint8_t first = data[at];
        const std::uint8_t second = data[at + 1];
        at += 2;
        if (first != 0) {
            // An encoded run: first pixels of one index (RLE4: two alternating).
            if (y >= height || x + first > width)
                throw EInvalidGraphic(SRleOutside);
            if (pixels) {
                const std::uint32_t even = (*palette)[rle8 ? second : Nibble(second, 0)];
                const std::uint32_t odd = (*palette)[rle8 ? second : Nibble(second, 1)];
                std::uint32_t *target = row() + x;
                if (even == odd)
                    std::fill_n(target, first, even);
                else
                    for (std::size_t i = 0; i < first; ++i)
                        target[i] = i % 2 == 0 ? even : odd;
            }
            x += first;
        } else if (second == EndOfLine) {
            if (y >= height)
                throw EInvalidGraphic(SRleOutside);
            x = 0;
            ++y;
        } else if (second == EndOfBitmap) {
            return;
        } else if (second == Delta) {
            if (data.size() - at < 2)
                throw EInvalidGraphic(SRleEndsEarly);
            x += data[at];
            y += data[at + 1];
            at += 2;
            if (x > width || y >= height)
                throw EInvalidGraphic(SRleOutside);
        } else {
            // An absolute run of `second` indexes, padded to a 16-bit boundary.
            const std::size_t bytes = rle8 ? second : (second + 1u) / 2;
            const std::size_t padded = bytes + bytes % 2;
            if (data.size() - at < padded)
                throw EInvalidGraphic(SRleEndsEarly);
            if (y >= height || x + second > width)
                throw EInvalidGraphic(SRleOutside);
            if (pixels) {
                std::uint32_t *target = row() + x;
                const std::uint8_t *source = data.data() + at;
                for (std::size_t i = 0; i < second; ++i)
                    target[i] = (*palette)[rle8 ? source[i] : Nibble(source[i / 2], i)];
            }
            x += second;
            at += padded;
        }
    }
}

} // namespace

void CheckRunLengths(std::span<const std::uint8_t> data, int bitsPerPixel, std::int32_t width,
                     std::int32_t height) {
    Walk(data, bitsPerPixel, width, height, nullptr, nullptr, 0);
}

void DecodeRunLengths(std::span<const std::uint8_t> data, int bitsPerPixel, std::int32_t width,
                      std::int32_t height, const BitmapPalette &palette, std::uint32_t *pixels,
                      std::ptrdiff_t stride) {
    Walk(data, bitsPerPixel, width, height, &palette, pixels, stride);
}
