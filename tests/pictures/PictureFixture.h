#pragma once

// What the picture tests share: a temporary drive C to write files on, a
// picture to load them into, the pictures most tests read, and drawing a
// picture to look at its pixels.
#include "platform/framework/Picture.h"
#include "tests/pictures/PictureWriters.h"

#include <QImage>
#include <QRect>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

constexpr std::uint32_t Red = 0xFF0000;
constexpr std::uint32_t Green = 0x00FF00;
constexpr std::uint32_t Blue = 0x0000FF;
constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t Grey = 0x808080;

// A placeable metafile with a frame of 960 x 890 units at 960 per inch (96 x
// 89 pixels) and no outlines: white ground, a red rectangle (100, 100, 500,
// 400), a blue ellipse (600, 100, 900, 400) and a green triangle (100, 500),
// (500, 500), (300, 850).
WmfRecords ShapesRecords();
Bytes ShapesWmf();
// A 2 x 2 bitmap, 24 bits: red, green over blue, white.
Bytes QuadrantBitmap();
// An enhanced metafile of 96 x 89 pixels: white ground, a red rectangle
// (10, 10, 50, 40) and a blue ellipse (60, 10, 90, 40), no outlines.
Bytes ShapesEmf();

// The image, width x height and grey, after DrawPicture drew picture into
// area (the whole image when empty).
QImage Drawn(const TPicture &picture, int width, int height, bool stretch = true,
             const QRect &area = QRect());
// Pixel (x, y) as 0xRRGGBB.
std::uint32_t RgbAt(const QImage &image, int x, int y);

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes contents to name (folders included) on the drive; the native path.
    std::string Write(const std::string &name, const Bytes &contents);
    // Writes file as "picture.<extension>" and loads it into FPicture.
    const TPicture &Load(const Bytes &file, const std::string &extension);

    std::filesystem::path FDrive;
    std::optional<std::string> FPreviousDrive;
    TPicture FPicture;
};
