// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/drawing/DrawingFixtures.h"

#include <cmath>

namespace {

constexpr int CoordinateBits = 12;
constexpr TColor CoordinateMask = (1u << CoordinateBits) - 1;

} // namespace

TColor PatternAt(std::int32_t x, std::int32_t y) {
    return (static_cast<TColor>(x) & CoordinateMask) << CoordinateBits |
           (static_cast<TColor>(y) & CoordinateMask);
}

void PaintPattern(TBitmap &bitmap, std::int32_t width, std::int32_t height) {
    bitmap.SetWidth(width);
    bitmap.SetHeight(height);
    TCanvas &canvas = bitmap.Canvas();
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            canvas.Brush.Color = PatternAt(x, y);
            canvas.FillRect(Rect(x, y, x + 1, y + 1));
        }
    }
}

std::int64_t SourceUnderCentre(std::int64_t dest, std::int64_t destStart, std::int64_t destLength,
                               std::int64_t sourceStart, std::int64_t sourceLength) {
    // The product is exact and the one rounding of the quotient cannot carry
    // it across a whole number, which lies at least 1 / (2 destLength) away.
    const double centre = static_cast<double>(dest - destStart) + 0.5;
    const double offset =
        centre * static_cast<double>(sourceLength) / static_cast<double>(destLength);
    return sourceStart + static_cast<std::int64_t>(std::floor(offset));
}
