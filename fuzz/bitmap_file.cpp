// SPDX-License-Identifier: GPL-2.0-or-later
// The bitmap reader on arbitrary bytes: it either raises EInvalidGraphic
// with a message, or gives a picture within the limits whose pixels are all
// there and are colours, and which, unless run-length encoded, the file's
// size could hold.
#include "platform/drawing/BitmapFile.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::int64_t MaxSide = 16384;
constexpr std::int64_t MaxPixels = std::int64_t{64} << 20;

std::uint32_t At32(const std::uint8_t *data, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, data + at, sizeof value);
    return value;
}

void Check(bool holds) {
    if (!holds)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    DecodedBitmap bitmap;
    try {
        bitmap = DecodeBitmapFile({data, size});
    } catch (const EInvalidGraphic &error) {
        Check(!error.Message().empty());
        return 0;
    }
    if (size == 0) {
        Check(bitmap.width == 0 && bitmap.height == 0 && bitmap.pixels.empty());
        return 0;
    }
    Check(size >= 2 && data[0] == 'B' && data[1] == 'M');
    Check(bitmap.width >= 1 && bitmap.width <= MaxSide);
    Check(bitmap.height >= 1 && bitmap.height <= MaxSide);
    const std::int64_t pixels = std::int64_t{bitmap.width} * bitmap.height;
    Check(pixels <= MaxPixels);
    Check(bitmap.pixels.size() == static_cast<std::size_t>(pixels));
    for (const std::uint32_t pixel : bitmap.pixels)
        Check(pixel <= 0xFFFFFF);
    // Uncompressed pixels take at least one bit each in the file, after the
    // 14 + 12 bytes of the smallest headers.
    const std::uint32_t headerSize = At32(data, 14);
    const bool runLengths = headerSize == 40 && (At32(data, 30) == 1 || At32(data, 30) == 2);
    if (!runLengths)
        Check(static_cast<std::uint64_t>(pixels) <= (size - 26) * 8);
    return 0;
}
