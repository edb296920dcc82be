// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A strict reader of Windows bitmap files: the 14-byte "BM" file header, a
// 12-byte (core) or 40-byte information header, 1, 4, 8, 16, 24 or 32 bits
// per pixel, palettes, RLE4 and RLE8, bit-field masks, bottom-up and top-down
// rows. It checks everything the file declares against what it holds before
// it allocates for it.
//
// What it accepts, where the format leaves room:
// - at most 16384 pixels a side and 64 Mi pixels in all, one colour plane;
// - the core header with 1, 4, 8 or 24 bits only; bit fields with 16 or 32
//   bits after the 40-byte header, each mask one run of bits, none shared;
//   BI_RLE8 with 8 bits, BI_RLE4 with 4, both bottom-up only;
// - a palette of biClrUsed entries (0: all that the bits allow, more: an
//   error) before the pixel offset; indexes beyond it are black;
// - every row of uncompressed pixels whole, with its padding, inside the
//   file; run-length data from the pixel offset to the end of the file,
//   ending with end-of-bitmap or after the top row's end-of-line, with no
//   run or delta outside the picture; pixels no run sets take palette
//   index 0;
// - channels of fewer than 8 bits widened by repeating their bits (5-bit 31
//   reads 255), wider ones cut to their top 8;
// - bfSize, biSizeImage, the resolution and biClrImportant are not read.
#include "platform/Exception.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

// Where a bitmap's bytes begin: with the 14-byte file header, as in a file,
// or right with the information header, as metafiles embed bitmaps. Without
// the file header the pixels follow the colour tables straight away, after
// biClrUsed palette entries whatever the bits per pixel.
enum class BitmapStart { FileHeader, InfoHeader };

// A whole bitmap, checked from its headers to the end of its pixel data when
// it is made (raising EInvalidGraphic for anything that is not a valid
// bitmap), so that the caller allocates only for a picture that decodes. An
// empty file is an empty picture (0 x 0); an empty bitmap without a file
// header is truncated. Keeps a view of the bytes, which must outlive it.
class BitmapDecoder {
public:
    explicit BitmapDecoder(std::span<const std::uint8_t> bytes,
                           BitmapStart start = BitmapStart::FileHeader);
    ~BitmapDecoder();
    BitmapDecoder(const BitmapDecoder &) = delete;
    BitmapDecoder &operator=(const BitmapDecoder &) = delete;

    std::int32_t Width() const;
    std::int32_t Height() const;
    // Writes the picture into width x height pixels whose rows, top-down,
    // lie stride pixels apart: each pixel 0x00RRGGBB with alpha or-ed in.
    // Every pixel is written.
    void Decode(std::uint32_t *pixels, std::ptrdiff_t stride, std::uint32_t alpha) const;

    struct Layout;

private:
    std::span<const std::uint8_t> FBytes;
    std::unique_ptr<Layout> FLayout;
};

struct DecodedBitmap {
    std::int32_t width = 0;
    std::int32_t height = 0;
    // 0x00RRGGBB, rows from the top down.
    std::vector<std::uint32_t> pixels;
};

// The picture in a whole file, raising as BitmapDecoder does.
DecodedBitmap DecodeBitmapFile(std::span<const std::uint8_t> file);
