// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The pictures most picture tests read, and the colours they are drawn in.
#include "tests/pictures/PictureWriters.h"

#include <cstdint>

constexpr std::uint32_t Red = 0xFF0000;
constexpr std::uint32_t Green = 0x00FF00;
constexpr std::uint32_t Blue = 0x0000FF;
constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t Grey = 0x808080;

// A placeable metafile with a frame of 960 x 890 units at 960 per inch (96 x
// 89 pixels) and no outlines: white ground, a red rectangle (100, 100, 500,
// 400), a blue ellipse (600, 100, 900, 400) and a green triangle (100, 500),
// (500, 500), (300, 850).
WmfRecords ShapesRecords();
Bytes ShapesWmf();
// A 2 x 2 bitmap, 24 bits: red, green over blue, white.
Bytes QuadrantBitmap();
// An enhanced metafile of 96 x 89 pixels: white ground, a red rectangle
// (10, 10, 50, 40) and a blue ellipse (60, 10, 90, 40), no outlines.
Bytes ShapesEmf();
