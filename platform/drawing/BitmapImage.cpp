// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/drawing/BitmapImage.h"

#include <string>

namespace {

// Turns a checked bitmap into an opaque Qt image: the decoder writes its pixels straight into the
// image's own memory, with full alpha or-ed into each.
constexpr QRgb OpaqueAlpha = 0xFF000000;

} // namespace

QImage NewImage(std::int32_t width, std::int32_t height) {
    if (width == 0 || height == 0)
        return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        throw Exception("Cannot make a bitmap of " + std::to_string(width) + " x " +
                        std::to_string(height) + " pixels");
    return image;
}

QImage DecodeImage(const BitmapDecoder &decoder) {
    QImage image = NewImage(decoder.Width(), decoder.Height());
    if (image.isNull())
        return image;
    // The decoder counts its stride in pixels, Qt in bytes: a row of 100 pixels takes 400 bytes,
    // so the stride is 100.
    decoder.Decode(reinterpret_cast<std::uint32_t *>(image.bits()),
                   image.bytesPerLine() / static_cast<int>(sizeof(QRgb)), OpaqueAlpha);
    return image;
}

QImage ReadImage(std::span<const std::uint8_t> file) {
    return DecodeImage(BitmapDecoder(file));
}
