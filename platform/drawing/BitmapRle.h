// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Run-length-encoded pixel data of a bitmap file (BI_RLE8, BI_RLE4), read
// by the bitmap file reader.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The colours of palette indexes 0 to 255; indexes beyond the file's
// palette hold black.
using BitmapPalette = std::array<std::uint32_t, 256>;

// Checks that the run-length data describe a width x height picture
// (bitsPerPixel 8 or 4, rows bottom-up) without a run, a delta or an
// absolute run reaching outside it, and that the data reach an
// end-of-bitmap escape or close the top row with an end-of-line before they
// end. Raises EInvalidGraphic otherwise. Allocates nothing.
void CheckRunLengths(std::span<const std::uint8_t> data, int bitsPerPixel, std::int32_t width,
                     std::int32_t height);

// Decodes checked run-length data into pixels (width x height, top-down,
// rows stride pixels apart), which already hold the colour of palette index
// 0 where no run sets them.
void DecodeRunLengths(std::span<const std::uint8_t> data, int bitsPerPixel, std::int32_t width,
                      std::int32_t height, const BitmapPalette &palette, std::uint32_t *pixels,
                      std::ptrdiff_t stride);
