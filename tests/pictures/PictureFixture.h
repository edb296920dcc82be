// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// What the picture tests share: a temporary drive C to write files on, a
// picture to load them into, and drawing a picture to look at its pixels.
#include "platform/pictures/Picture.h"
#include "tests/pictures/SamplePictures.h"

#include <QImage>
#include <QRect>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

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
