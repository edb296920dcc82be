// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pictures/DibImage.h"

#include "platform/drawing/BitmapImage.h"

// Takes the dimensions from the headers alone, then decodes the pixels only if they fit the
// caller's remaining budget.
QImage DecodeDib(std::span<const std::uint8_t> dib, std::int64_t maxPixels) {
    const BitmapDecoder decoder(dib, BitmapStart::InfoHeader);
    // Widened before multiplying, so the product cannot overflow int.
    if (std::int64_t{decoder.Width()} * decoder.Height() > maxPixels)
        throw EInvalidGraphic("Embedded bitmap is too large");
    return DecodeImage(decoder);
}
