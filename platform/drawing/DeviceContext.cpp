#include "platform/drawing/DeviceContext.h"

#include <algorithm>

QRect DeviceContext::Clip(std::int64_t left, std::int64_t top, std::int64_t right,
                          std::int64_t bottom) {
    const QImage &pixels = Pixels();
    left = std::max<std::int64_t>(left, 0);
    top = std::max<std::int64_t>(top, 0);
    right = std::min<std::int64_t>(right, pixels.width());
    bottom = std::min<std::int64_t>(bottom, pixels.height());
    if (left >= right || top >= bottom)
        return QRect();
    // Within the surface now, so every value fits an int.
    return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                 static_cast<int>(bottom - top));
}

void DeviceContext::Fill(const QRect &rect, QRgb colour) {
    if (rect.isEmpty())
        return;
    QImage &pixels = Pixels();
    uchar *bits = pixels.bits();
    const qsizetype bytesPerLine = pixels.bytesPerLine();
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        std::fill_n(reinterpret_cast<QRgb *>(bits + y * bytesPerLine) + rect.left(), rect.width(),
                    colour);
    Changed(rect);
}
