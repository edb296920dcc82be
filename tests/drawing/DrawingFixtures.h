// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// What the drawing tests share: the application object the screen calls
// need, a picture whose every pixel names its own position, and the
// nearest-pixel rule worked out from pixel centres.
#include "platform/framework/Graphics.h"
#include "tests/support/GuiApplication.h"

#include <cstdint>

// The colour of pixel (x, y) of the test picture: x in the upper 12 bits,
// y in the lower 12. Never white for sides below 4095.
TColor PatternAt(std::int32_t x, std::int32_t y);

// Sizes bitmap to width x height and paints the test picture on it.
void PaintPattern(TBitmap &bitmap, std::int32_t width, std::int32_t height);

// The source pixel that destination pixel dest shows when the run of
// destLength pixels from destStart is copied from the run of sourceLength
// pixels from sourceStart: the one under the destination pixel's centre.
std::int64_t SourceUnderCentre(std::int64_t dest, std::int64_t destStart, std::int64_t destLength,
                               std::int64_t sourceStart, std::int64_t sourceLength);
