// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pictures/EmfGraphic.h"

#include "platform/drawing/BitmapFile.h"
#include "platform/pictures/EmfRecords.h"

#include <QByteArray>
#include <QSvgRenderer>
#include <cstdlib>
#include <emf2svg.h>
#include <utility>
#include <vector>

namespace {

// The most records the checks let through convert to some 8 MiB of shapes;
// the rest is room for embedded bitmaps, which become PNG images in base64.
// Qt holds several times the text's size as its tree.
constexpr std::size_t MaxSvgBytes = std::size_t{32} << 20;

class EmfGraphic final : public TGraphic {
public:
    EmfGraphic(std::unique_ptr<QSvgRenderer> renderer, QSize naturalSize)
        : FRenderer(std::move(renderer)), FNaturalSize(naturalSize) {}

    QSize NaturalSize() const override { return FNaturalSize; }
    bool Stretchable() const override { return true; }
    void Draw(QPainter &painter, const QRectF &target) const override {
        FRenderer->render(&painter, target);
    }

private:
    std::unique_ptr<QSvgRenderer> FRenderer;
    QSize FNaturalSize;
};

struct FreeDeleter {
    void operator()(char *text) const { std::free(text); }
};

QByteArray ConvertToSvg(std::vector<char> &records) {
    // No namespace prefix: the converter would allocate a prefix string for
    // each call and never free it. No EMF+ records: only the EMF records
    // have been checked.
    generatorOptions options{};
    options.svgDelimiter = true;
    char *svg = nullptr;
    std::size_t svgLength = 0;
    const int converted = emf2svg(records.data(), records.size(), &svg, &svgLength, &options);
    const std::unique_ptr<char, FreeDeleter> owned(svg);
    if (converted != 1 || !svg)
        throw EInvalidGraphic("Invalid enhanced metafile: the records cannot be converted");
    if (svgLength > MaxSvgBytes)
        throw EInvalidGraphic("Invalid enhanced metafile: the conversion is too large");
    return QByteArray(svg, static_cast<qsizetype>(svgLength));
}

} // namespace

std::unique_ptr<TGraphic> ReadEmf(std::span<const std::uint8_t> file) {
    CheckedEmf checked = CheckEmfRecords(file);
    auto renderer = std::make_unique<QSvgRenderer>(ConvertToSvg(checked.records));
    if (!renderer->isValid())
        throw EInvalidGraphic("Invalid enhanced metafile: the conversion cannot be drawn");
    // Stretched to fill the target, as the other pictures are.
    renderer->setAspectRatioMode(Qt::IgnoreAspectRatio);
    return std::make_unique<EmfGraphic>(std::move(renderer), QSize(checked.width, checked.height));
}
