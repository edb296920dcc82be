// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pictures/Graphic.h"

QSize PictureSize(const TPicture &picture) {
    const TGraphic *graphic = picture.Graphic();
    return graphic ? graphic->NaturalSize() : QSize(0, 0);
}

void DrawPicture(const TPicture &picture, QPainter &painter, const QRect &area, bool stretch) {
    const TGraphic *graphic = picture.Graphic();
    if (!graphic || area.isEmpty())
        return;
    // A 32 x 32 icon in a 100 x 100 area keeps its size at the top-left corner.
    const QRect target =
        stretch && graphic->Stretchable() ? area : QRect(area.topLeft(), graphic->NaturalSize());
    painter.save();
    // Cuts off a picture larger than area, while keeping any clip the caller has set.
    painter.setClipRect(area, Qt::IntersectClip);
    graphic->Draw(painter, target);
    painter.restore();
}
