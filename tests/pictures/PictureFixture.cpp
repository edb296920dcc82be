// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/pictures/PictureFixture.h"

#include "platform/pictures/Graphic.h"
#include "tests/support/GuiApplication.h"

#include <QPainter>
#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

QImage Drawn(const TPicture &picture, int width, int height, bool stretch, const QRect &area) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(Grey));
    QPainter painter(&image);
    DrawPicture(picture, painter, area.isEmpty() ? image.rect() : area, stretch);
    return image;
}

std::uint32_t RgbAt(const QImage &image, int x, int y) {
    // The mask drops the alpha byte, which is 0xFF in an RGB32 image, so the result compares equal
    // to plain 0xRRGGBB colours.
    return image.pixel(x, y) & 0xFFFFFF;
}

void PictureTest::SetUp() {
    EnsureGuiApplication();
    std::string folder = (fs::temp_directory_path() / "tumblewick-pictures-XXXXXX").string();
    // mkdtemp replaces the X's in place, so folder holds the real name only after this call.
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    FDrive = folder;
    // FPreviousDrive stays empty when the variable was unset, which tells TearDown to remove it
    // rather than set it to an empty text.
    if (const char *drive = std::getenv("TUMBLEWICK_DRIVE_C"))
        FPreviousDrive = drive;
    setenv("TUMBLEWICK_DRIVE_C", FDrive.c_str(), 1);
}

void PictureTest::TearDown() {
    if (FPreviousDrive)
        setenv("TUMBLEWICK_DRIVE_C", FPreviousDrive->c_str(), 1);
    else
        unsetenv("TUMBLEWICK_DRIVE_C");
    fs::remove_all(FDrive);
}

std::string PictureTest::Write(const std::string &name, const Bytes &contents) {
    const fs::path path = FDrive / name;
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(contents.data()),
               static_cast<std::streamsize>(contents.size()));
    return path.string();
}

// The result refers to FPicture itself, so the next Load changes what an earlier reference shows.
const TPicture &PictureTest::Load(const Bytes &file, const std::string &extension) {
    FPicture.LoadFromFile(Write("picture." + extension, file));
    return FPicture;
}
