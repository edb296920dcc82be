// SPDX-License-Identifier: GPL-2.0-or-later
// Browsing for the picture file: the file dialog's start, what confirming
// and cancelling do, and what the next use starts with.
#include "tests/config/ConfigFixture.h"
#include "tests/pictures/PictureFixture.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Presses the browse button and operates the file dialog from inside its own event loop. SetUp
// puts a bitmap and a metafile into the Windows folder of drive C, one for each filter. Browse
// arranges for the test's steps to run when the dialog shows and then clicks; the click comes back
// after the dialog has closed, so the form can be checked right after Browse. The helpers reach
// the dialog's parts by the object names that Qt's own file dialog gives them.
class FileDialogTest : public ConfigDialogTest {
protected:
    void SetUp() override {
        ConfigDialogTest::SetUp();
        WriteOnDriveC("WINDOWS/TILES.BMP", QuadrantBitmap());
        WriteOnDriveC("WINDOWS/shapes.wmf", ShapesWmf());
    }

    // Presses "..." and runs act on the file dialog once it shows.
    void Browse(TfrmConfig &form, std::function<void(QFileDialog &)> act) {
        bool shown = false;
        WhenShown<QFileDialog>([&shown, act = std::move(act)](QFileDialog &dialog) {
            shown = true;
            act(dialog);
            // A dialog that the steps left open would keep the click below from returning.
            if (dialog.isVisible())
                dialog.reject();
        });
        // The click comes last, since it blocks for as long as the modal dialog runs.
        QTest::mouseClick(WidgetOf<QPushButton>(form.Button1), Qt::LeftButton);
        EXPECT_TRUE(shown);
    }

    // A confirmed choice appears in the form as a native path below FDriveC and not as a "C:\"
    // path, so the expected text is built the same way.
    std::string Native(const std::string &name) const {
        return (FDriveC / "WINDOWS" / name).string();
    }
};

QLineEdit &NameBox(QFileDialog &dialog) {
    return *dialog.findChild<QLineEdit *>("fileNameEdit");
}

// Types name into the dialog's name box and presses Enter.
void Choose(QFileDialog &dialog, const QString &name) {
    QLineEdit &box = NameBox(dialog);
    box.setFocus();
    // Typing replaces the selection, so a name offered from the previous use does not mix with the
    // new one.
    box.selectAll();
    QTest::keyClicks(&box, name);
    QTest::keyClick(&box, Qt::Key_Return);
}

// Selects the filter entry below the current one, as the arrow key does.
void NextFilter(QFileDialog &dialog) {
    auto *types = dialog.findChild<QComboBox *>("fileTypeCombo");
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Down);
}

TEST_F(FileDialogTest, StartsInTheWindowsFolderShowingBitmapsAndCancelChangesNothing) {
    TfrmConfig &form = Open();
    const SaverSettings before = Shown(form);
    Browse(form, [this](QFileDialog &dialog) {
        EXPECT_EQ(dialog.directory().absolutePath().toStdString(), (FDriveC / "WINDOWS").string());
        EXPECT_EQ(dialog.nameFilters(),
                  QStringList({"Bitmap Files (*.BMP)", "Windows Metafile (*.WMF)"}));
        EXPECT_EQ(dialog.selectedNameFilter(), "Bitmap Files (*.BMP)");
        // The name box starts empty even though the form already names a picture.
        EXPECT_EQ(NameBox(dialog).text(), "");
        QTest::keyClick(&NameBox(dialog), Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(Shown(form), before);
    EXPECT_FALSE(form.Image1.Picture().Empty()) << "the preview of TILES.BMP stays";
}

TEST_F(FileDialogTest, AConfirmedChoiceIsShownPreviewedAndOfferedAgain) {
    TfrmConfig &form = Open();
    Browse(form, [](QFileDialog &dialog) {
        NextFilter(dialog);
        Choose(dialog, "shapes.wmf");
    });
    EXPECT_EQ(form.ebFileLocation.Text(), Native("shapes.wmf"));
    EXPECT_EQ(RgbAt(Grab(*WidgetOf<QWidget>(form.Image1)), 30, 62), Green);

    // The second use offers the filter and name confirmed in the first, and cancelling it must
    // keep the path.
    Browse(form, [](QFileDialog &dialog) {
        EXPECT_EQ(dialog.selectedNameFilter(), "Windows Metafile (*.WMF)");
        EXPECT_EQ(NameBox(dialog).text(), "shapes.wmf");
        QTest::mouseClick(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel),
                          Qt::LeftButton);
    });
    EXPECT_EQ(form.ebFileLocation.Text(), Native("shapes.wmf"));
}

TEST_F(FileDialogTest, OnlyExistingFilesAreAcceptedAndANameWithoutExtensionGetsBmp) {
    TfrmConfig &form = Open();
    Browse(form, [this](QFileDialog &dialog) {
        Choose(dialog, "missing.bmp");
        // The box was answered by the fixture's timer while Return was being handled. Taking it
        // here also keeps TearDown from reporting it.
        EXPECT_EQ(MessageBoxes().size(), 1u) << "the dialog says the file does not exist";
        EXPECT_TRUE(dialog.isVisible());
        // "TILES" becomes "TILES.BMP", which SetUp has written.
        Choose(dialog, "TILES");
    });
    EXPECT_EQ(form.ebFileLocation.Text(), Native("TILES.BMP"));
}

} // namespace
