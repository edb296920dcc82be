#include "platform/drawing/BitmapImage.h"

#include <algorithm>
#include <string>

namespace {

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

QImage ToImage(const DecodedBitmap &decoded) {
    QImage image = NewImage(decoded.width, decoded.height);
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        const std::uint32_t *source =
            decoded.pixels.data() + static_cast<std::size_t>(y) * image.width();
        std::transform(source, source + image.width(), row,
                       [](std::uint32_t rgb) { return rgb | OpaqueAlpha; });
    }
    return image;
}
