// SPDX-License-Identifier: GPL-2.0-or-later
// Draws the Screen Saver page's monitor, 184 x 170, as a 24-bit Windows
// bitmap: a grey monitor on its stand against the dialog's face colour,
// with a sunken black screen whose inner 152 x 112 pixels at (16, 17) the
// page covers with its preview box.
// Usage: make_monitor OUTPUT.BMP
#include "data/BitmapWriter.h"

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int Width = 184;
constexpr int Height = 170;
// The screen, where the preview box goes.
constexpr QRect Screen(16, 17, 152, 112);

constexpr QRgb Face = 0xD4D0C8;
constexpr QRgb Case = 0xC0C0C0;
constexpr QRgb Highlight = 0xFFFFFF;
constexpr QRgb Shadow = 0x808080;
constexpr QRgb Outline = 0x000000;
constexpr QRgb Lamp = 0x00C000;

// The edges of edge: topLeft on the top and left, bottomRight on the
// bottom and right.
void Edges(QPainter &painter, const QRect &edge, QRgb topLeft, QRgb bottomRight) {
    painter.setPen(QColor(topLeft));
    painter.drawLine(edge.topLeft(), edge.topRight());
    painter.drawLine(edge.topLeft(), edge.bottomLeft());
    painter.setPen(QColor(bottomRight));
    painter.drawLine(edge.bottomLeft(), edge.bottomRight());
    painter.drawLine(edge.topRight(), edge.bottomRight());
}

// A raised block: filled, light on the top and left, dark on the bottom and
// right, inside a black outline.
void RaisedBlock(QPainter &painter, const QRect &block) {
    painter.fillRect(block, QColor(Case));
    painter.setPen(QColor(Outline));
    painter.drawRect(block.adjusted(0, 0, -1, -1));
    Edges(painter, block.adjusted(1, 1, -2, -2), Highlight, Shadow);
}

QImage DrawMonitor() {
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(QColor(Face));
    QPainter painter(&image);
    // The stand first, so that the case overlaps its top.
    RaisedBlock(painter, QRect(40, 152, 104, 14));
    RaisedBlock(painter, QRect(70, 140, 44, 14));
    RaisedBlock(painter, QRect(0, 0, Width, 142));
    // The sunken frame around the screen, two pixels deep.
    Edges(painter, Screen.adjusted(-2, -2, 2, 2), Shadow, Highlight);
    painter.setPen(QColor(Outline));
    painter.drawRect(Screen.adjusted(-1, -1, 0, 0));
    painter.fillRect(Screen, QColor(Outline));
    // The power lamp, below the screen's right corner.
    painter.fillRect(QRect(152, 133, 8, 3), QColor(Lamp));
    painter.end();
    return image;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_monitor OUTPUT.BMP\n");
        return 1;
    }
    const QImage image = DrawMonitor();
    std::vector<std::vector<std::uint32_t>> rows(Height, std::vector<std::uint32_t>(Width));
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            rows[y][x] = image.pixel(x, y) & 0xFFFFFF;
    return WriteRgbBitmapFile(rows, argv[1]) ? 0 : 1;
}
