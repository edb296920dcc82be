// SPDX-License-Identifier: GPL-2.0-or-later
// Draws the icon of the Screen Saver page's desktop entry, 48 x 48 with
// transparency: a monitor whose night-blue screen shows a crescent moon
// and three stars, the desktop gone to sleep.
// Usage: make_settings_icon OUTPUT.png
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

constexpr int Size = 48;

void Star(QPainter &painter, QPointF centre, qreal radius) {
    painter.drawLine(centre - QPointF(radius, 0), centre + QPointF(radius, 0));
    painter.drawLine(centre - QPointF(0, radius), centre + QPointF(0, radius));
}

QImage DrawIcon() {
    QImage image(Size, Size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Stand and case.
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    painter.setBrush(QColor(0xB0, 0xB0, 0xB0));
    painter.drawRect(QRectF(14.5, 41.5, 19, 4));
    painter.drawRect(QRectF(20.5, 36.5, 7, 5));
    painter.setBrush(QColor(0xD0, 0xD0, 0xD0));
    painter.drawRoundedRect(QRectF(2.5, 3.5, 43, 34), 3, 3);
    // The sleeping screen.
    const QRectF screen(6.5, 7.5, 35, 25);
    painter.setBrush(QColor(0x10, 0x18, 0x50));
    painter.drawRect(screen);
    // A crescent: a disc with a second, shifted disc taken away.
    QPainterPath moon;
    moon.addEllipse(QPointF(19, 19), 7, 7);
    QPainterPath bite;
    bite.addEllipse(QPointF(22.5, 16.5), 6, 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xF8, 0xE0, 0x60));
    painter.drawPath(moon.subtracted(bite));
    painter.setPen(QPen(QColor(0xFF, 0xFF, 0xC0), 1.2));
    Star(painter, QPointF(33, 12.5), 2);
    Star(painter, QPointF(36, 24), 1.5);
    Star(painter, QPointF(29, 28), 1.2);
    // The power lamp.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x00, 0xC0, 0x00));
    painter.drawRect(QRectF(38, 33.5, 4, 2));
    painter.end();
    return image;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_settings_icon OUTPUT.png\n");
        return 1;
    }
    return DrawIcon().save(argv[1], "PNG") ? 0 : 1;
}
