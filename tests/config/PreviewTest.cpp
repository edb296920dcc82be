// SPDX-License-Identifier: GPL-2.0-or-later
// The preview of the picture file: the reader its extension names, in any
// letter case; a file it cannot show leaves the previous preview.
#include "tests/config/ConfigFixture.h"
#include "tests/pictures/PictureFixture.h"

#include <QLineEdit>
#include <QTest>

namespace {

constexpr std::uint32_t Face = 0xD4D0C8;

struct Probe {
    int x;
    int y;
    std::uint32_t rgb;
};

class PreviewTest : public ConfigDialogTest {
protected:
    // Opens the dialog with fileName stored as the picture file.
    TfrmConfig &OpenWith(const std::string &fileName) {
        StoreText(ConfigKey, "FileName", fileName);
        return Open();
    }
    // Double-clicks the free part of the "Bitmap" box, importing the legacy
    // location's values.
    void ImportFileName(TfrmConfig &form, const std::string &fileName) {
        StoreText(LegacyKey, "FileName", fileName);
        QTest::mouseDClick(WidgetOf<QWidget>(form.gbBitmap), Qt::LeftButton, Qt::NoModifier,
                           QPoint(60, 90));
        EXPECT_EQ(form.ebFileLocation.Text(), fileName);
    }
    QImage Preview(TfrmConfig &form) { return Grab(*WidgetOf<QWidget>(form.Image1)); }

    void ExpectPixels(TfrmConfig &form, const std::vector<Probe> &probes) {
        const QImage preview = Preview(form);
        ASSERT_EQ(preview.size(), QSize(96, 89));
        for (const Probe &probe : probes)
            EXPECT_EQ(RgbAt(preview, probe.x, probe.y), probe.rgb)
                << "at " << probe.x << ", " << probe.y;
    }
};

// The quadrant bitmap stretched over the whole area.
const std::vector<Probe> StretchedQuadrants = {
    {2, 2, Red}, {93, 2, Green}, {2, 86, Blue}, {93, 86, White}};

TEST_F(PreviewTest, EachExtensionHasItsReaderInEitherCase) {
    struct Case {
        const char *name;
        Bytes contents;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {"tile.bmp", QuadrantBitmap(), StretchedQuadrants},
        {"TILE.BMP", QuadrantBitmap(), StretchedQuadrants},
        // An icon stands at its own size in the top-left corner.
        {"icon.ico",
         SixteenColourIcon(Red, Blue),
         {{4, 4, Red}, {28, 4, Blue}, {28, 28, Face}, {60, 60, Face}}},
        {"Icon.Ico", SixteenColourIcon(Red, Blue), {{4, 4, Red}, {28, 4, Blue}}},
        // Both metafiles are 96 x 89 pixels: drawn as they are.
        {"shapes.emf", ShapesEmf(), {{30, 25, Red}, {75, 25, Blue}, {5, 80, White}}},
        {"SHAPES.EMF", ShapesEmf(), {{30, 25, Red}, {75, 25, Blue}}},
        {"shapes.wmf", ShapesWmf(), {{30, 25, Red}, {75, 25, Blue}, {30, 62, Green}}},
        {"SHAPES.WMF", ShapesWmf(), {{30, 25, Red}, {75, 25, Blue}, {30, 62, Green}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TfrmConfig &form = OpenWith(WriteOnDriveC(c.name, c.contents));
        EXPECT_FALSE(form.Image1.Picture().Empty());
        ExpectPixels(form, c.probes);
    }
}

TEST_F(PreviewTest, AFileThatCannotBeShownKeepsThePreviousPreview) {
    const std::string shown = WriteOnDriveC("TILE.BMP", QuadrantBitmap());
    const std::string notShown[] = {
        WriteOnDriveC("TILE.PNG", QuadrantBitmap()),
        WriteOnDriveC("TILE", QuadrantBitmap()),
        WriteOnDriveC("BROKEN.BMP", {'B', 'M', 0, 0}),
        WriteOnDriveC("BITMAP.ICO", QuadrantBitmap()),
        "C:\\NO SUCH FILE.BMP",
    };
    TfrmConfig &form = OpenWith(shown);
    for (const std::string &fileName : notShown) {
        SCOPED_TRACE(fileName);
        ImportFileName(form, fileName);
        ExpectPixels(form, StretchedQuadrants);
    }
}

TEST_F(PreviewTest, NothingShowsUntilAFileCouldBeRead) {
    TfrmConfig &form = OpenWith("C:\\NO SUCH FILE.BMP");
    EXPECT_TRUE(form.Image1.Picture().Empty());
    ExpectPixels(form, {{2, 2, Face}, {48, 44, Face}, {93, 86, Face}});
}

TEST_F(PreviewTest, TypingAFileNameLeavesThePreview) {
    TfrmConfig &form = OpenWith(WriteOnDriveC("TILE.BMP", QuadrantBitmap()));
    const std::string icon = WriteOnDriveC("ICON.ICO", SixteenColourIcon(Red, Blue));
    QLineEdit *edit = WidgetOf<QLineEdit>(form.ebFileLocation);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(icon));
    QTest::keyClick(edit, Qt::Key_Tab);
    ExpectPixels(form, StretchedQuadrants);
}

} // namespace
