// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pictures/IconGraphic.h"

#include "platform/drawing/BitmapFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <utility>

namespace {

// An icon image is at most 256 x 256 pixels (256 KiB at 32 bits); a file
// that makes the reader ask for more is refused rather than honoured.
constexpr int IconAllocationLimitMiB = 4;

class IconGraphic final : public TGraphic {
public:
    explicit IconGraphic(QImage image) : FImage(std::move(image)) {}

    QSize NaturalSize() const override { return FImage.size(); }
    bool Stretchable() const override { return false; }
    void Draw(QPainter &painter, const QRectF &target) const override {
        painter.drawImage(target, FImage);
    }

private:
    QImage FImage;
};

} // namespace

std::unique_ptr<TGraphic> ReadIcon(std::span<const std::uint8_t> file) {
    QByteArray bytes(reinterpret_cast<const char *>(file.data()),
                     static_cast<qsizetype>(file.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    // Only the icon reader: content in another of Qt's formats is no icon.
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(IconAllocationLimitMiB);
    QImage image = reader.read();
    if (image.isNull())
        throw EInvalidGraphic("Invalid icon: " + reader.errorString().toStdString());
    return std::make_unique<IconGraphic>(
        std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied));
}
