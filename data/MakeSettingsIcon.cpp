// SPDX-License-Identifier: GPL-2.0-or-later
// Draws the icon of the Screen Saver page's desktop entry on a grid of
// 48 x 48 with transparency: a monitor whose night-blue screen shows a
// crescent moon and three stars, the desktop gone to sleep. Writes it at
// the icon theme's usual sizes as PNG images and as a scalable SVG image,
// in the theme's layout (hicolor/SIZE/apps/tumblewick-settings.EXT).
// Usage: make_settings_icon THEME_FOLDER
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int Size = 48;
constexpr int PngSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
constexpr char IconName[] = "tumblewick-settings";

void Star(QPainter &painter, QPointF centre, qreal radius) {
    painter.drawLine(centre - QPointF(radius, 0), centre + QPointF(radius, 0));
    painter.drawLine(centre - QPointF(0, radius), centre + QPointF(0, radius));
}

// Draws on the grid; painter maps it onto its device.
void DrawIcon(QPainter &painter) {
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
}

// The theme's folder for one size ("48x48" or "scalable"), made when missing.
QString ImagePath(const std::filesystem::path &theme, const std::string &size,
                  const char *extension) {
    const std::filesystem::path folder = theme / "hicolor" / size / "apps";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return QString::fromStdString((folder / (std::string(IconName) + extension)).string());
}

bool WritePng(int size, const std::filesystem::path &theme) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(static_cast<qreal>(size) / Size, static_cast<qreal>(size) / Size);
    DrawIcon(painter);
    painter.end();
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    return image.save(ImagePath(theme, name, ".png"), "PNG");
}

bool WriteSvg(const std::filesystem::path &theme) {
    QSvgGenerator svg;
    svg.setFileName(ImagePath(theme, "scalable", ".svg"));
    svg.setSize(QSize(Size, Size));
    svg.setViewBox(QRect(0, 0, Size, Size));
    svg.setTitle("Screen Saver");
    svg.setDescription("The icon of the Screen Saver page of Tumblewick!");
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    DrawIcon(painter);
    return painter.end();
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_settings_icon THEME_FOLDER\n");
        return 1;
    }
    for (const int size : PngSizes) {
        if (!WritePng(size, argv[1]))
            return 1;
    }
    return WriteSvg(argv[1]) ? 0 : 1;
}
