// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// How the platform draws a TPicture: the seam between the picture readers
// and the controls that show pictures. A control calls DrawPicture from its
// paint handling and asks PictureSize for the picture's own size; the
// readers each give a TGraphic.
#include "platform/pictures/Picture.h"

#include <QPainter>
#include <QRect>
#include <QSize>

// One picture read from a file, ready to draw any number of times.
class TGraphic {
public:
    TGraphic() = default;
    TGraphic(const TGraphic &) = delete;
    TGraphic &operator=(const TGraphic &) = delete;
    virtual ~TGraphic() = default;

    // Width and height in screen pixels: a bitmap's or an icon's own, a
    // metafile's frame at 96 pixels per inch. Both at least 1.
    virtual QSize NaturalSize() const = 0;
    // False for an icon, which is never stretched.
    virtual bool Stretchable() const = 0;
    // Draws the whole picture scaled to fill target (painter coordinates),
    // its aspect ratio not kept. A metafile is drawn as vectors at the
    // target's size. Never raises: whatever cannot be drawn is left out.
    // It may leave the painter's settings changed; DrawPicture keeps them.
    virtual void Draw(QPainter &painter, const QRectF &target) const = 0;
};

// The picture's natural size; 0 x 0 while it is empty.
QSize PictureSize(const TPicture &picture);

// Draws picture into area as an image control does. With stretch on, a
// bitmap or a metafile fills the whole area, its aspect ratio not kept;
// otherwise, and an icon always, the picture is drawn at its natural size
// at area's top-left corner. Nothing is drawn outside area, and an empty
// picture draws nothing. The painter's state is left as it was.
void DrawPicture(const TPicture &picture, QPainter &painter, const QRect &area, bool stretch);
