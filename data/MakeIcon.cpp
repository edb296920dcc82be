// Draws the program's icon, 32 x 32 in the 16 standard colours: a grey
// monitor on its stand whose black screen shows a tiled picture bouncing
// off the top edge, with the fading copies it leaves along its path.
// Writes the icon file and the same image as a PNG for the desktop entry.
// Usage: make_icon OUTPUT.ico OUTPUT.png
#include "data/IconWriter.h"

#include <QImage>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

constexpr int Size = 32;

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

class Canvas {
public:
    Canvas()
        : FImage{
              StandardPalette,
              std::vector<std::vector<std::uint32_t>>(Size, std::vector<std::uint32_t>(Size)),
              std::vector<std::vector<std::uint32_t>>(Size, std::vector<std::uint32_t>(Size, 1))} {}

    void Plot(int x, int y, Colour colour) {
        if (x < 0 || y < 0 || x >= Size || y >= Size)
            return;
        FImage.pixels[y][x] = colour;
        FImage.mask[y][x] = 0;
    }
    // Fills the rectangle from (left, top) to (right, bottom), both included.
    void Fill(int left, int top, int right, int bottom, Colour colour) {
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

private:
    IconImage FImage;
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

IconImage DrawIcon() {
    Canvas canvas;
    // The monitor: bezel, screen, neck and foot.
    canvas.Raised(1, 1, 30, 24);
    canvas.Fill(4, 4, 27, 21, DarkGrey);
    canvas.Fill(5, 5, 27, 21, Black);
    canvas.Fill(13, 25, 18, 26, DarkGrey);
    canvas.Raised(7, 27, 24, 30);
    canvas.Plot(26, 22, Green); // the power light

    // The picture came up from the lower left, bounced off the top edge and
    // is on its way down to the right.
    constexpr int Side = 8;
    Trail(canvas, 5, 13, Side, DarkBlue);
    Trail(canvas, 8, 9, Side, DarkBlue);
    Trail(canvas, 11, 6, Side, DarkCyan);
    Trail(canvas, 14, 5, Side, Cyan);
    Picture(canvas, 18, 9, Side);
    return canvas.Image();
}

bool WriteIcon(const IconImage &image, const char *path) {
    const std::vector<std::uint8_t> file = WriteIconFile(image);
    std::ofstream output(path, std::ios::binary);
    output.write(reinterpret_cast<const char *>(file.data()),
                 static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(output);
}

bool WritePng(const IconImage &image, const char *path) {
    QImage png(Size, Size, QImage::Format_ARGB32);
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            const std::uint32_t rgb = image.palette[image.pixels[y][x]];
            png.setPixel(x, y, image.mask[y][x] ? 0u : 0xFF000000u | rgb);
        }
    return png.save(path, "PNG");
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.ico OUTPUT.png\n", argv[0]);
        return 1;
    }
    const IconImage icon = DrawIcon();
    if (!WriteIcon(icon, argv[1]) || !WritePng(icon, argv[2])) {
        std::fprintf(stderr, "%s: cannot write the icon\n", argv[0]);
        return 1;
    }
    return 0;
}
