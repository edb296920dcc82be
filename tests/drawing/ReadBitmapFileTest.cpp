// SPDX-License-Identifier: GPL-2.0-or-later
// ReadBitmapFile: a bitmap file read into a TBitmap, by native or Windows
// path; any failure raises and leaves the bitmap as it was.
#include "data/BitmapWriter.h"
#include "platform/drawing/BitmapFile.h"
#include "platform/framework/Graphics.h"
#include "tests/drawing/DrawingFixtures.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A 2 x 2 picture, 24 bits per pixel. Colours as 0xRRGGBB: red, green over
// blue, 0x123456.
std::string TinyBitmapFile() {
    BitmapFileParts parts;
    parts.width = 2;
    parts.height = 2;
    parts.pixelData = PackRows({{0xFF0000, 0x00FF00}, {0x0000FF, 0x123456}}, 24);
    const std::vector<std::uint8_t> file = WriteBitmapFile(parts);
    return std::string(file.begin(), file.end());
}

// Gives each test a fresh folder that also stands in for drive C, and a bitmap already holding a 3
// x 2 picture, so a failed read can be told from one that replaced it.
class ReadBitmapFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the six X characters in place, so the template has to be a writable
        // string.
        std::string folder = (fs::temp_directory_path() / "tumblewick-draw-XXXXXX").string();
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        FFolder = folder;
        // The old value is copied before setenv, which may invalidate the pointer from getenv. An
        // empty optional records that the variable was not set, so TearDown can unset it again
        // rather than set it empty.
        const char *drive = std::getenv("TUMBLEWICK_DRIVE_C");
        FPreviousDrive = drive ? std::optional<std::string>(drive) : std::nullopt;
        setenv("TUMBLEWICK_DRIVE_C", FFolder.c_str(), 1);
        // A picture that every failure must leave in place.
        PaintPattern(FBitmap, 3, 2);
    }

    void TearDown() override {
        if (FPreviousDrive)
            setenv("TUMBLEWICK_DRIVE_C", FPreviousDrive->c_str(), 1);
        else
            unsetenv("TUMBLEWICK_DRIVE_C");
        fs::remove_all(FFolder);
    }

    std::string Write(const std::string &name, const std::string &contents) {
        const fs::path path = FFolder / name;
        fs::create_directories(path.parent_path());
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is returned.
        std::ofstream(path, std::ios::binary) << contents;
        return path.string();
    }

    void ExpectUnchanged() {
        ASSERT_EQ(FBitmap.Width(), 3);
        ASSERT_EQ(FBitmap.Height(), 2);
        for (std::int32_t y = 0; y < 2; ++y) {
            for (std::int32_t x = 0; x < 3; ++x)
                EXPECT_EQ(FBitmap.Canvas().Pixel(x, y), PatternAt(x, y)) << x << ", " << y;
        }
    }

    void ExpectTinyPicture() {
        ASSERT_EQ(FBitmap.Width(), 2);
        ASSERT_EQ(FBitmap.Height(), 2);
        // As TColor values, 0x00BBGGRR.
        EXPECT_EQ(FBitmap.Canvas().Pixel(0, 0), 0x0000FFu);
        EXPECT_EQ(FBitmap.Canvas().Pixel(1, 0), 0x00FF00u);
        EXPECT_EQ(FBitmap.Canvas().Pixel(0, 1), 0xFF0000u);
        // File colour 0x123456 is red 0x12, green 0x34, blue 0x56, which TColor holds the other
        // way round as 0x563412.
        EXPECT_EQ(FBitmap.Canvas().Pixel(1, 1), 0x563412u);
    }

    fs::path FFolder;
    std::optional<std::string> FPreviousDrive;
    TBitmap FBitmap;
};

TEST_F(ReadBitmapFileTest, ReadsAPictureWhateverItsExtension) {
    ReadBitmapFile(FBitmap, Write("tiny.txt", TinyBitmapFile()));
    ExpectTinyPicture();
}

TEST_F(ReadBitmapFileTest, ReadsAPictureByItsWindowsPath) {
    // The folder and file are stored in one letter case and asked for in another, so the read
    // succeeds only if case is ignored.
    Write("Pictures/TINY.BMP", TinyBitmapFile());
    ReadBitmapFile(FBitmap, "C:\\PICTURES\\tiny.bmp");
    ExpectTinyPicture();
}

TEST_F(ReadBitmapFileTest, EmptyFileGivesAnEmptyBitmap) {
    // The bitmap starts at 3 x 2, so zero sizes show that the empty file replaced the picture
    // without raising.
    ReadBitmapFile(FBitmap, Write("empty.bmp", ""));
    EXPECT_EQ(FBitmap.Width(), 0);
    EXPECT_EQ(FBitmap.Height(), 0);
}

TEST_F(ReadBitmapFileTest, FailureRaisesAndLeavesTheBitmapAsItWas) {
    enum class Raised { OpenError, InvalidGraphic };
    struct Case {
        const char *name;
        std::string path;
        Raised raised;
        std::string message; // for open errors
    };
    const std::string missing = (FFolder / "missing.bmp").string();
    const std::string folder = (FFolder / "folder.bmp").string();
    fs::create_directory(folder);
    // The files are written while this table is built, before any read. /dev/zero has no end, so
    // the read must give up by itself for the loop to go on.
    const Case cases[] = {
        {"a missing file", missing, Raised::OpenError,
         "Cannot open file \"" + missing + "\". No such file or directory"},
        {"a folder", folder, Raised::OpenError,
         "Cannot open file \"" + folder + "\". Is a directory"},
        {"a text file", Write("text.bmp", "not a picture\n"), Raised::InvalidGraphic, ""},
        {"a truncated bitmap", Write("cut.bmp", TinyBitmapFile().substr(0, 60)),
         Raised::InvalidGraphic, ""},
        {"a device that never ends", "/dev/zero", Raised::InvalidGraphic, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ReadBitmapFile(FBitmap, c.path);
            // Reached when the read returns normally. The failure is not fatal, so the bitmap is
            // still checked below and the remaining cases run.
            ADD_FAILURE() << "nothing raised";
        } catch (const EFOpenError &error) {
            // Both handlers check the expected kind, since catching the other exception would
            // otherwise pass unnoticed.
            EXPECT_EQ(c.raised, Raised::OpenError) << error.Message();
            EXPECT_EQ(error.Message(), c.message);
        } catch (const EInvalidGraphic &error) {
            EXPECT_EQ(c.raised, Raised::InvalidGraphic) << error.Message();
        }
        ExpectUnchanged();
    }
}

} // namespace
