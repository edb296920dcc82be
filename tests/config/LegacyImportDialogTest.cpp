// SPDX-License-Identifier: GPL-2.0-or-later
// The hidden import: a double-click on the "Bitmap" box reads the legacy
// location into the controls, and that location goes away.
#include "data/BitmapWriter.h"
#include "tests/config/ConfigFixture.h"
#include "tests/pictures/PictureFixture.h"

#include <QPushButton>
#include <QTest>

namespace {

// Fills the current and the legacy registry location with values, double-clicks the box and
// compares what the dialog shows with what is stored. Values are stored before the dialog opens,
// as it reads the current location then. The import changes the controls alone; OK or Cancel
// decides whether the values reach the current location.
class LegacyImportDialogTest : public ConfigDialogTest {
protected:
    void DoubleClick(QWidget &widget, QPoint at) {
        QTest::mouseDClick(&widget, Qt::LeftButton, Qt::NoModifier, at);
    }
    // On the box itself, away from its controls.
    void DoubleClickBox(TfrmConfig &form) {
        DoubleClick(*WidgetOf<QWidget>(form.gbBitmap), QPoint(60, 90));
    }
};

TEST_F(LegacyImportDialogTest, WithoutLegacyLocationNothingChanges) {
    StoreText(ConfigKey, "Speed", "4");
    TfrmConfig &form = Open();
    const SaverSettings before = Shown(form);
    DoubleClickBox(form);
    EXPECT_EQ(Shown(form), before);
    // Looking for the legacy location must not create it.
    EXPECT_FALSE(KeyExists(LegacyKey));
    EXPECT_EQ(ReadSettings().Speed, 4);
}

TEST_F(LegacyImportDialogTest, ShowsTheLegacyValuesWhichCancelDoesNotSave) {
    StoreText(ConfigKey, "Speed", "4");
    StoreText(LegacyKey, "Distance", "6");
    StoreText(LegacyKey, "Trails", "1");
    TfrmConfig &form = Open();
    DoubleClickBox(form);
    // Distance 6 and Trails come from the legacy location. Speed turns into the default 10 and not
    // the stored 4, so the import does not fall back on the current settings.
    EXPECT_EQ(Shown(form), (SaverSettings{6, 10, true, true, "C:\\WINDOWS\\TILES.BMP"}))
        << "defaults for what the legacy location lacks";
    EXPECT_FALSE(KeyExists(LegacyKey));

    QTest::mouseClick(WidgetOf<QPushButton>(form.btnCancel), Qt::LeftButton);
    // Speed is still the stored 4, and the other values are defaults because nothing was written.
    EXPECT_EQ(ReadSettings(), (SaverSettings{3, 4, false, true, "C:\\WINDOWS\\TILES.BMP"}));
    EXPECT_EQ(StoredText("Distance"), std::nullopt);
}

TEST_F(LegacyImportDialogTest, ImportedValuesAreSavedByOk) {
    StoreText(LegacyKey, "Speed", "2");
    StoreText(LegacyKey, "EraseBkgd", "0");
    StoreText(LegacyKey, "FileName", "C:\\LEGACY.BMP");
    TfrmConfig &form = Open();
    DoubleClickBox(form);
    QTest::mouseClick(WidgetOf<QPushButton>(form.btnOK), Qt::LeftButton);
    EXPECT_EQ(ReadSettings(), (SaverSettings{3, 2, false, false, "C:\\LEGACY.BMP"}));
}

TEST_F(LegacyImportDialogTest, AFailingReadStopsTheImportBeforeThePreview) {
    const std::string picture = WriteOnDriveC("PICTURE.BMP", QuadrantBitmap());
    StoreText(ConfigKey, "FileName", picture);
    StoreText(LegacyKey, "Distance", "5");
    // Four bytes of type REG_DWORD where text is expected make the read of Speed fail.
    Store(LegacyKey, "Speed", REG_DWORD, std::string("\2\0\0\0", 4));
    StoreText(LegacyKey, "FileName", picture);
    TfrmConfig &form = Open();
    // Should the preview be read again, it would show the new contents.
    BitmapFileParts green;
    green.width = 1;
    green.height = 1;
    green.pixelData = PackRows({{Green}}, 24);
    // The file changes after Open has loaded the preview, so a second load would turn it from red
    // to green.
    WriteOnDriveC("PICTURE.BMP", WriteBitmapFile(green));
    DoubleClickBox(form);

    const std::vector<ShownBox> boxes = MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front().Text, "Invalid data type for 'Speed'.");
    // Distance 5 was read before the failure and stays in its control; Speed keeps the 10 it had.
    EXPECT_EQ(Shown(form), (SaverSettings{5, 10, false, true, picture}));
    EXPECT_EQ(RgbAt(Grab(*WidgetOf<QWidget>(form.Image1)), 2, 2), Red);
    // The legacy location goes away even when the import stops halfway.
    EXPECT_FALSE(KeyExists(LegacyKey));
}

TEST_F(LegacyImportDialogTest, DoubleClicksOnTheControlsInsideTheBoxDoNotImport) {
    StoreText(LegacyKey, "Distance", "6");
    TfrmConfig &form = Open();
    DoubleClick(*WidgetOf<QWidget>(form.Label2), QPoint(5, 5));
    DoubleClick(*WidgetOf<QWidget>(form.Image1), QPoint(40, 40));
    DoubleClick(*WidgetOf<QWidget>(form.ebFileLocation), QPoint(10, 10));
    // The import removes the key, so its presence shows that none took place; Distance likewise
    // stays at 3 and not 6.
    EXPECT_TRUE(KeyExists(LegacyKey));
    EXPECT_EQ(Shown(form).Distance, 3);
}

} // namespace
