// SPDX-License-Identifier: GPL-2.0-or-later
// TPicture::LoadFromFile: the reader chosen by the extension, the errors,
// and the picture kept when a read fails.
#include "platform/drawing/BitmapFile.h"
#include "platform/framework/Graphics.h"
#include "platform/pictures/Graphic.h"
#include "platform/pictures/PictureFile.h"
#include "tests/pictures/PictureFixture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Loads files into a picture that already holds an icon, then checks either the new picture or
// that the icon survived. Write puts each file on the temporary drive, and LoadFromFile gets its
// native path or a Windows path under C:. Failures come in three kinds: an unknown extension is
// reported by its message, a file that cannot be opened raises EFOpenError, and unusable contents
// raise EInvalidGraphic. After nearly all of these failures ExpectKept looks at the icon again, so
// one loop can try many files against the same starting picture.
class LoadFromFileTest : public PictureTest {
protected:
    // A picture that every failure must leave in place: the 32 x 32 icon.
    void SetUp() override {
        // The base class comes first because it creates the drive that Write needs.
        PictureTest::SetUp();
        FPicture.LoadFromFile(Write("kept.ico", SixteenColourIcon(Red, Blue)));
    }

    // The size alone would not tell this icon from another of 32 x 32, so the red left half is
    // checked as well.
    void ExpectKept() {
        EXPECT_EQ(PictureSize(FPicture), QSize(32, 32));
        EXPECT_EQ(RgbAt(Drawn(FPicture, 96, 89), 0, 0), Red);
    }
};

// A file to write and the size expected after loading it; the truncation test leaves size as {}
// because no load should succeed.
struct Named {
    const char *name;
    Bytes contents;
    QSize size;
};

TEST_F(LoadFromFileTest, ExtensionChoosesTheReaderWhateverItsCase) {
    const Named files[] = {
        {"tiny.bmp", QuadrantBitmap(), {2, 2}},
        {"TINY.BMP", QuadrantBitmap(), {2, 2}},
        {"shapes.wmf", ShapesWmf(), {96, 89}},
        {"Shapes.Wmf", ShapesWmf(), {96, 89}},
        {"shapes.EMF", ShapesEmf(), {96, 89}},
        {"icon.Ico", SixteenColourIcon(Red, Blue), {32, 32}},
        {"two.dots.bmp", QuadrantBitmap(), {2, 2}},
    };
    for (const Named &file : files) {
        // A new picture for each file, so that the size left by the previous one cannot make a
        // failed load look right.
        TPicture picture;
        picture.LoadFromFile(Write(file.name, file.contents));
        EXPECT_FALSE(picture.Empty()) << file.name;
        EXPECT_EQ(PictureSize(picture), file.size) << file.name;
    }
}

TEST_F(LoadFromFileTest, EitherMetafileExtensionReadsEitherKind) {
    // The extension only leads to the metafile reader; the contents decide which kind it is. The
    // second load must replace the first picture.
    FPicture.LoadFromFile(Write("enhanced.wmf", ShapesEmf()));
    EXPECT_EQ(RgbAt(Drawn(FPicture, 96, 89), 76, 25), Blue);
    FPicture.LoadFromFile(Write("placeable.emf", ShapesWmf()));
    EXPECT_EQ(RgbAt(Drawn(FPicture, 96, 89), 30, 25), Red);
}

TEST_F(LoadFromFileTest, OtherExtensionsAreUnknownAndKeepThePicture) {
    // The message gives the extension in lower case with its dot, and a lone dot when there is
    // none. Only the last dot of the file name counts, so tiny.bmp.old is .old and the dot in
    // folder.bmp is ignored.
    const std::pair<const char *, const char *> names[] = {
        {"tiny.txt", "Unknown picture file extension (.txt)"},
        {"tiny.JPEG", "Unknown picture file extension (.jpeg)"},
        {"tiny", "Unknown picture file extension (.)"},
        {"tiny.", "Unknown picture file extension (.)"},
        {"folder.bmp/tiny", "Unknown picture file extension (.)"},
        {"tiny.bmp.old", "Unknown picture file extension (.old)"},
    };
    for (const auto &[name, message] : names) {
        try {
            // The contents are a good bitmap, so the extension is the only reason to refuse the
            // file.
            FPicture.LoadFromFile(Write(name, QuadrantBitmap()));
            ADD_FAILURE() << name << " was read";
        } catch (const Exception &error) {
            EXPECT_EQ(error.Message(), message);
        }
        ExpectKept();
    }
}

TEST_F(LoadFromFileTest, ExtensionOfAWindowsPathComesAfterItsLastBackslash) {
    // The file is written in capitals and loaded in small letters, so the lookup on drive C must
    // ignore case as well as turn backslashes into folders.
    Write("PICTURES.D/SHAPES.WMF", ShapesWmf());
    FPicture.LoadFromFile("C:\\pictures.d\\shapes.wmf");
    EXPECT_EQ(PictureSize(FPicture), QSize(96, 89));
    try {
        // The folder's own dot must not be taken for the start of an extension.
        FPicture.LoadFromFile("C:\\pictures.d\\shapes");
        ADD_FAILURE() << "read without an extension";
    } catch (const Exception &error) {
        EXPECT_EQ(error.Message(), "Unknown picture file extension (.)");
    }
}

TEST_F(LoadFromFileTest, MissingFileOfEachKindRaisesAnOpenError) {
    for (const char *name : {"C:\\MISSING.BMP", "C:\\MISSING.ICO", "C:\\MISSING.WMF",
                             "C:\\MISSING.EMF", "/nonexistent/missing.wmf"}) {
        EXPECT_THROW(FPicture.LoadFromFile(name), EFOpenError) << name;
        ExpectKept();
    }
}

TEST_F(LoadFromFileTest, FolderRaisesAnOpenError) {
    // The name has a known extension and exists, yet a folder cannot be read as a file, so the
    // error is the same as for a missing one.
    std::filesystem::create_directories(FDrive / "folder.wmf");
    EXPECT_THROW(FPicture.LoadFromFile("C:\\folder.wmf"), EFOpenError);
    ExpectKept();
}

TEST_F(LoadFromFileTest, TruncatedFileOfEachKindIsRefused) {
    // The cut icon is green and white, so ExpectKept would notice if it took the place of the red
    // and blue one.
    const Named files[] = {{"cut.bmp", QuadrantBitmap(), {}},
                           {"cut.wmf", ShapesWmf(), {}},
                           {"cut.emf", ShapesEmf(), {}},
                           {"cut.ico", SixteenColourIcon(Green, White), {}}};
    for (const Named &file : files) {
        // Half a file loses much of its contents; one byte less shows that even the smallest loss
        // is refused.
        for (const std::size_t length : {file.contents.size() / 2, file.contents.size() - 1}) {
            const Bytes cut(file.contents.begin(), file.contents.begin() + length);
            EXPECT_THROW(FPicture.LoadFromFile(Write(file.name, cut)), EInvalidGraphic)
                << file.name << " cut to " << length;
            ExpectKept();
        }
    }
}

TEST_F(LoadFromFileTest, ContentOfAnotherKindIsRefused) {
    // The two metafile kinds are not swapped here, since either extension accepts both.
    const std::pair<const char *, Bytes> files[] = {{"bitmap.wmf", QuadrantBitmap()},
                                                    {"icon.emf", SixteenColourIcon(Red, Blue)},
                                                    {"metafile.ico", ShapesWmf()},
                                                    {"bitmap.ico", QuadrantBitmap()},
                                                    {"metafile.bmp", ShapesEmf()}};
    for (const auto &[name, contents] : files) {
        EXPECT_THROW(FPicture.LoadFromFile(Write(name, contents)), EInvalidGraphic) << name;
        ExpectKept();
    }
}

TEST_F(LoadFromFileTest, IconFileHoldingAnotherKindOfImageIsRefused) {
    // Qt reads GIF images too, but from an icon file only an icon.
    EXPECT_THROW(FPicture.LoadFromFile(Write("gif.ico", OnePixelGif())), EInvalidGraphic);
    ExpectKept();
}

TEST_F(LoadFromFileTest, EmptyBitmapFileEmptiesThePicture) {
    // No bytes at all is a valid empty bitmap, not an error, so here the icon does go. An icon
    // file of length zero is refused instead.
    FPicture.LoadFromFile(Write("empty.bmp", {}));
    EXPECT_TRUE(FPicture.Empty());
    EXPECT_EQ(PictureSize(FPicture), QSize(0, 0));
    EXPECT_EQ(RgbAt(Drawn(FPicture, 96, 89), 0, 0), Grey);
}

TEST_F(LoadFromFileTest, MetafileLargerThanTheCapIsRefusedUnread) {
    const std::string path = Write("huge.wmf", ShapesWmf());
    // The file is lengthened to one byte over the cap, the smallest size that must be refused, and
    // still starts as a good metafile.
    std::filesystem::resize_file(path, MaxPictureFileBytes + 1);
    EXPECT_THROW(FPicture.LoadFromFile(path), EInvalidGraphic);
    ExpectKept();
}

} // namespace
