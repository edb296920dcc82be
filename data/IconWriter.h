// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A writer of Windows icon files holding one 16-colour image, for our
// generators and tests.
#include <cstdint>
#include <vector>

struct IconImage {
    // Colours 0x00RRGGBB; 16 of them.
    std::vector<std::uint32_t> palette;
    // Palette indexes, top row first; all rows of one width.
    std::vector<std::vector<std::uint32_t>> pixels;
    // 1 where the image is transparent, same shape as pixels.
    std::vector<std::vector<std::uint32_t>> mask;
};

// The icon file: its directory of one entry, then the image as a bitmap
// without file header, twice as high (colours, then the mask), 4 bits a pixel.
std::vector<std::uint8_t> WriteIconFile(const IconImage &image);
