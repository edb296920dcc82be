// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pictures/WmfGraphic.h"

#include "platform/drawing/BitmapFile.h"
#include "platform/pictures/WmfHeader.h"
#include "platform/pictures/WmfPlayer.h"

#include <QImage>
#include <utility>
#include <vector>

namespace {

class WmfGraphic final : public TGraphic {
public:
    WmfGraphic(std::vector<std::uint8_t> file, QSize naturalSize)
        : FFile(std::move(file)), FNaturalSize(naturalSize) {}

    QSize NaturalSize() const override { return FNaturalSize; }
    bool Stretchable() const override { return true; }
    void Draw(QPainter &painter, const QRectF &target) const override {
        try {
            PlayWmf(FFile, painter, target);
        } catch (const EInvalidGraphic &) {
            // Drawing never raises, and reading has played the same records
            // without an error.
        }
    }

private:
    std::vector<std::uint8_t> FFile;
    QSize FNaturalSize;
};

} // namespace

std::unique_ptr<TGraphic> ReadWmf(std::span<const std::uint8_t> file) {
    const WmfNaturalSize size = CheckWmfHeaders(file);
    // Playing once into a single pixel finds every record the player
    // rejects, so that a picture it accepts always draws.
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter painter(&probe);
    PlayWmf(file, painter, QRectF(0, 0, 1, 1));
    return std::make_unique<WmfGraphic>(std::vector<std::uint8_t>(file.begin(), file.end()),
                                        QSize(size.width, size.height));
}
