// SPDX-License-Identifier: GPL-2.0-or-later
// Draws the program's icon on a grid of 32 x 32 in the 16 standard colours:
// a grey monitor on its stand whose black screen shows a tiled picture
// bouncing off the top edge, with the fading copies it leaves along its path.
// Writes the icon file, and for the desktop the same drawing as PNG images
// of the theme's sizes and as a scalable SVG image, in the icon theme's
// layout (hicolor/SIZE/apps/tumblewick.EXT).
// Usage: make_icon OUTPUT.ico THEME_FOLDER
#include "data/IconWriter.h"

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int Size = 32;
// The desktop's sizes; 32 is the icon file's own.
constexpr int PngSizes[] = {32, 48, 64, 128, 256};
constexpr char IconName[] = "tumblewick";

// The 16 standard colours, in their usual order.
enum Colour : std::uint32_t {
    Black,
    DarkRed,
    DarkGreen,
    DarkYellow,
    DarkBlue,
    DarkMagenta,
    DarkCyan,
    LightGrey,
    DarkGrey,
    Red,
    Green,
    Yellow,
    Blue,
    Magenta,
    Cyan,
    White
};
const std::vector<std::uint32_t> StandardPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// One filled rectangle of the grid, both corners included.
struct Block {
    int left;
    int top;
    int right;
    int bottom;
    Colour colour;
};

// Keeps the drawing both as the icon's pixels and as the blocks filled in
// order, from which the larger and the scalable images are made.
class Canvas {
public:
    Canvas()
        : FImage{
              StandardPalette,
              std::vector<std::vector<std::uint32_t>>(Size, std::vector<std::uint32_t>(Size)),
              std::vector<std::vector<std::uint32_t>>(Size, std::vector<std::uint32_t>(Size, 1))} {}

    // Fills the rectangle from (left, top) to (right, bottom), both included.
    void Fill(int left, int top, int right, int bottom, Colour colour) {
        FBlocks.push_back({left, top, right, bottom, colour});
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                Plot(x, y, colour);
    }
    // A raised frame: light on the top and left, dark on the bottom and right.
    void Raised(int left, int top, int right, int bottom) {
        Fill(left, top, right, bottom, LightGrey);
        Fill(left, top, right, top, White);
        Fill(left, top, left, bottom, White);
        Fill(left, bottom, right, bottom, DarkGrey);
        Fill(right, top, right, bottom, DarkGrey);
    }
    const IconImage &Image() const { return FImage; }
    const std::vector<Block> &Blocks() const { return FBlocks; }

private:
    void Plot(int x, int y, Colour colour) {
        if (x < 0 || y < 0 || x >= Size || y >= Size)
            return;
        FImage.pixels[y][x] = colour;
        FImage.mask[y][x] = 0;
    }

    IconImage FImage;
    std::vector<Block> FBlocks;
};

// The picture: four tiles of different glazes with a white rim, top left
// at (x, y), side pixels a side.
void Picture(Canvas &canvas, int x, int y, int side) {
    const int half = side / 2;
    canvas.Fill(x, y, x + side - 1, y + side - 1, White);
    canvas.Fill(x + 1, y + 1, x + half - 1, y + half - 1, Red);
    canvas.Fill(x + half, y + 1, x + side - 2, y + half - 1, Yellow);
    canvas.Fill(x + 1, y + half, x + half - 1, y + side - 2, Green);
    canvas.Fill(x + half, y + half, x + side - 2, y + side - 2, Blue);
}

// A copy left behind: the picture's outline, darker the older it is.
void Trail(Canvas &canvas, int x, int y, int side, Colour colour) {
    canvas.Fill(x, y, x + side - 1, y, colour);
    canvas.Fill(x, y + side - 1, x + side - 1, y + side - 1, colour);
    canvas.Fill(x, y, x, y + side - 1, colour);
    canvas.Fill(x + side - 1, y, x + side - 1, y + side - 1, colour);
}

void DrawIcon(Canvas &canvas) {
    // The monitor: bezel, screen, neck and foot.
    canvas.Raised(1, 1, 30, 24);
    canvas.Fill(4, 4, 27, 21, DarkGrey);
    canvas.Fill(5, 5, 27, 21, Black);
    canvas.Fill(13, 25, 18, 26, DarkGrey);
    canvas.Raised(7, 27, 24, 30);
    canvas.Fill(26, 22, 26, 22, Green); // the power light

    // The picture came up from the lower left, bounced off the top edge and
    // is on its way down to the right.
    constexpr int Side = 8;
    Trail(canvas, 5, 13, Side, DarkBlue);
    Trail(canvas, 8, 9, Side, DarkBlue);
    Trail(canvas, 11, 6, Side, DarkCyan);
    Trail(canvas, 14, 5, Side, Cyan);
    Picture(canvas, 18, 9, Side);
}

bool WriteIcon(const IconImage &image, const char *path) {
    const std::vector<std::uint8_t> file = WriteIconFile(image);
    std::ofstream output(path, std::ios::binary);
    output.write(reinterpret_cast<const char *>(file.data()),
                 static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(output);
}

// The grid's line n at size pixels a side; a block covers the pixels from
// the line of its left or top edge to the line behind its right or bottom.
int GridLine(int n, int size) {
    return (n * size + Size / 2) / Size;
}

bool WritePng(const std::vector<Block> &blocks, int size, const std::filesystem::path &path) {
    QImage png(size, size, QImage::Format_ARGB32);
    png.fill(Qt::transparent);
    QPainter painter(&png);
    for (const Block &block : blocks) {
        const int left = GridLine(block.left, size);
        const int top = GridLine(block.top, size);
        painter.fillRect(left, top, GridLine(block.right + 1, size) - left,
                         GridLine(block.bottom + 1, size) - top,
                         QColor::fromRgb(StandardPalette[block.colour]));
    }
    painter.end();
    return png.save(QString::fromStdString(path.string()), "PNG");
}

bool WriteSvg(const std::vector<Block> &blocks, const std::filesystem::path &path) {
    std::ofstream output(path);
    output << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Size << "\" height=\""
           << Size << "\" viewBox=\"0 0 " << Size << ' ' << Size
           << "\" shape-rendering=\"crispEdges\">\n";
    for (const Block &block : blocks) {
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%06X", StandardPalette[block.colour]);
        output << "  <rect x=\"" << block.left << "\" y=\"" << block.top << "\" width=\""
               << block.right - block.left + 1 << "\" height=\"" << block.bottom - block.top + 1
               << "\" fill=\"" << colour << "\"/>\n";
    }
    output << "</svg>\n";
    return static_cast<bool>(output);
}

// The theme's folder for one size ("48x48" or "scalable"), made when missing.
std::filesystem::path AppsFolder(const std::filesystem::path &theme, const std::string &size) {
    const std::filesystem::path folder = theme / "hicolor" / size / "apps";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return folder;
}

bool WriteThemeImages(const std::vector<Block> &blocks, const std::filesystem::path &theme) {
    for (const int size : PngSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        if (!WritePng(blocks, size, AppsFolder(theme, name) / (std::string(IconName) + ".png")))
            return false;
    }
    return WriteSvg(blocks, AppsFolder(theme, "scalable") / (std::string(IconName) + ".svg"));
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.ico THEME_FOLDER\n", argv[0]);
        return 1;
    }
    Canvas canvas;
    DrawIcon(canvas);
    if (!WriteIcon(canvas.Image(), argv[1]) || !WriteThemeImages(canvas.Blocks(), argv[2])) {
        std::fprintf(stderr, "%s: cannot write the icon\n", argv[0]);
        return 1;
    }
    return 0;
}
