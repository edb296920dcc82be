// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pictures/BitmapGraphic.h"

#include "platform/framework/BitmapSurface.h"

#include <utility>

namespace {

class BitmapGraphic final : public TGraphic {
public:
    explicit BitmapGraphic(QImage image) : FImage(std::move(image)) {}

    // At least 1 x 1, as TGraphic promises, because ReadBitmapGraphic makes no graphic from an
    // empty bitmap.
    QSize NaturalSize() const override { return FImage.size(); }
    bool Stretchable() const override { return true; }
    void Draw(QPainter &painter, const QRectF &target) const override {
        // Each pixel the nearest of the bitmap's, as StretchBlt's COLORONCOLOR.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // Scales the whole image to target. The hint above has to be set first, and stays changed
        // until DrawPicture restores the painter.
        painter.drawImage(target, FImage);
    }

private:
    QImage FImage;
};

} // namespace

std::unique_ptr<TGraphic> ReadBitmapGraphic(const std::string &fileName) {
    TBitmap bitmap;
    ReadBitmapFile(bitmap, fileName);
    if (bitmap.Empty())
        return nullptr;
    // The local bitmap ends with this call, so its image is handed on to the graphic.
    return std::make_unique<BitmapGraphic>(std::move(bitmap.Pixels().Image));
}
