// SPDX-License-Identifier: GPL-2.0-or-later
// Draws TILES.BMP, the picture the saver shows out of the box: twelve glazed
// ceramic tiles, four by three, in six glazes running diagonally. Each has
// a raised cream quatrefoil with a dot of another glaze at its heart, four
// small dots between the petals, and bevelled edges that catch a light from
// the upper left; light grout lies between them. 128 x 96 pixels at 24 bits,
// each pixel the mean of 4 x 4 samples.
// Usage: make_tiles OUTPUT.BMP
#include "data/BitmapWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int Columns = 4;
constexpr int Rows = 3;
constexpr double Cell = 32;        // tile and grout, in pixels
constexpr double HalfFace = 14.5;  // half the tile's side
constexpr double CornerRadius = 3; // of the tile's face
constexpr double Bevel = 3.5;      // width of the sloping edge
constexpr double BevelRise = 2.2;  // height the edge climbs to the flat face
constexpr double MotifRise = 0.7;  // height of the raised quatrefoil
constexpr int Samples = 4;         // per pixel and axis, for smooth edges

struct Colour {
    double r, g, b;
};

Colour Mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Colour Scale(Colour c, double f) {
    return {c.r * f, c.g * f, c.b * f};
}
Colour Add(Colour c, double v) {
    return {c.r + v, c.g + v, c.b + v};
}

Colour FromHex(std::uint32_t rgb) {
    return {(rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

// Glazes in the order they run diagonally across the wall.
const std::array<Colour, 6> Glazes = {FromHex(0x1F4FA0), FromHex(0x18A3A0), FromHex(0xF0AE1C),
                                      FromHex(0xD4502F), FromHex(0x2C9A56), FromHex(0x8A3C92)};
const Colour Cream = FromHex(0xF6EEDA);
const Colour Grout = FromHex(0xCBC3B4);

double SmoothStep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Signed distance from the tile's face, a rounded square around (0, 0):
// negative inside.
double FaceDistance(double u, double v) {
    const double qx = std::abs(u) - (HalfFace - CornerRadius);
    const double qy = std::abs(v) - (HalfFace - CornerRadius);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - CornerRadius;
}

// How much of the quatrefoil covers (u, v): four overlapping discs.
double Motif(double u, double v) {
    constexpr double Offset = 5.0;
    constexpr double Radius = 3.9;
    double nearest = 1e9;
    for (const auto &[cx, cy] :
         {std::pair{Offset, 0.0}, {-Offset, 0.0}, {0.0, Offset}, {0.0, -Offset}})
        nearest = std::min(nearest, std::hypot(u - cx, v - cy) - Radius);
    return 1 - SmoothStep(-0.6, 0.6, nearest);
}

double CentreDot(double u, double v) {
    return 1 - SmoothStep(1.6, 2.6, std::hypot(u, v));
}

// Four small dots on the diagonals, between the petals.
double DiagonalDots(double u, double v) {
    constexpr double Along = 7.6;
    constexpr double Radius = 1.3;
    double nearest = 1e9;
    for (const auto &[cx, cy] :
         {std::pair{Along, Along}, {-Along, Along}, {Along, -Along}, {-Along, -Along}})
        nearest = std::min(nearest, std::hypot(u - cx, v - cy) - Radius);
    return 1 - SmoothStep(-0.5, 0.5, nearest);
}

double Height(double u, double v) {
    return BevelRise * SmoothStep(0, Bevel, -FaceDistance(u, v)) +
           MotifRise * std::max(Motif(u, v), DiagonalDots(u, v));
}

// A little unevenness in the glaze, the same on every run.
double Ripple(double x, double y) {
    return 0.02 * std::sin(x * 0.9 + std::sin(y * 0.37) * 2) * std::cos(y * 0.7 + x * 0.21);
}

Colour Shade(double x, double y) {
    const int column = static_cast<int>(x / Cell);
    const int row = static_cast<int>(y / Cell);
    const double u = x - (column + 0.5) * Cell;
    const double v = y - (row + 0.5) * Cell;
    const double distance = FaceDistance(u, v);
    if (distance > 0) {
        // Grout, a little darker right beside the tiles.
        const double shadow = 0.12 * (1 - SmoothStep(0, 1.5, distance));
        return Add(Scale(Grout, 1 - shadow), Ripple(y, x));
    }
    const Colour glaze = Glazes[(column + 2 * row) % Glazes.size()];
    const Colour accent = Glazes[(column + 2 * row + 2) % Glazes.size()];
    Colour albedo = Mix(glaze, Add(glaze, 0.06), SmoothStep(HalfFace, -HalfFace, v));
    albedo = Mix(albedo, Cream, std::max(Motif(u, v), DiagonalDots(u, v)));
    albedo = Mix(albedo, accent, CentreDot(u, v));

    constexpr double Step = 0.25;
    const double nx = -(Height(u + Step, v) - Height(u - Step, v)) / (2 * Step);
    const double ny = -(Height(u, v + Step) - Height(u, v - Step)) / (2 * Step);
    const double length = std::sqrt(nx * nx + ny * ny + 1);
    const double light[3] = {-0.45, -0.6, 0.66}; // upper left, towards the viewer
    const double diffuse = std::max(0.0, (nx * light[0] + ny * light[1] + light[2]) / length);
    // Blinn's half-way vector between the light and a viewer straight ahead.
    const double half[3] = {light[0], light[1], light[2] + 1};
    const double halfLength = std::sqrt(half[0] * half[0] + half[1] * half[1] + half[2] * half[2]);
    const double facing =
        std::max(0.0, (nx * half[0] + ny * half[1] + half[2]) / (length * halfLength));
    const double specular = 0.55 * std::pow(facing, 60);
    // The broad sheen of a window reflected in the glaze, across the upper left.
    const double sheen =
        0.10 * std::exp(-std::pow((u + v + 9) / 5, 2)) * SmoothStep(0.5, 3, -distance);
    const Colour lit = Scale(albedo, 0.42 + 0.72 * diffuse);
    return Add(lit, specular + sheen + Ripple(x, y));
}

std::uint8_t Channel(double value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.BMP\n", argv[0]);
        return 1;
    }
    const int width = Columns * static_cast<int>(Cell);
    const int height = Rows * static_cast<int>(Cell);
    std::vector<std::vector<std::uint32_t>> rows(height, std::vector<std::uint32_t>(width));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Colour sum{0, 0, 0};
            for (int sy = 0; sy < Samples; ++sy)
                for (int sx = 0; sx < Samples; ++sx) {
                    const Colour c = Shade(x + (sx + 0.5) / Samples, y + (sy + 0.5) / Samples);
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                }
            const Colour mean = Scale(sum, 1.0 / (Samples * Samples));
            rows[y][x] = static_cast<std::uint32_t>(Channel(mean.r)) << 16 |
                         static_cast<std::uint32_t>(Channel(mean.g)) << 8 | Channel(mean.b);
        }

    if (!WriteRgbBitmapFile(rows, argv[1])) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
