// SPDX-License-Identifier: GPL-2.0-or-later
// Loading the settings into the dialog, and writing them back with OK only.
#include "tests/config/ConfigFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

using LoadSaveTest = ConfigDialogTest;

void Press(const TButton &button) {
    QTest::mouseClick(WidgetOf<QPushButton>(button), Qt::LeftButton);
}

// Delete empties the field by itself, because keyClicks sends one key per character and so none at
// all for an empty text; without it such a call would leave the old name standing.
void ReplaceFileName(TfrmConfig &form, const QString &text) {
    QLineEdit *edit = WidgetOf<QLineEdit>(form.ebFileLocation);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

TEST_F(LoadSaveTest, NothingStoredShowsTheDefaults) {
    const TfrmConfig &form = Open();
    // The braces list Distance, Speed, Trails, EraseBkgd and FileName, in that order.
    EXPECT_EQ(Shown(form), (SaverSettings{3, 10, false, true, "C:\\WINDOWS\\TILES.BMP"}));
}

TEST_F(LoadSaveTest, OutOfRangeValuesShowClampedAndOnlyOkWritesThemBack) {
    StoreText(ConfigKey, "Distance", "0");
    StoreText(ConfigKey, "Speed", "25");
    StoreText(ConfigKey, "Trails", "1");
    StoreText(ConfigKey, "EraseBkgd", "0");
    StoreText(ConfigKey, "FileName", "C:\\PICTURES\\OLD.BMP");
    // Distance 0 rises to 1 and Speed 25 falls to 10, the ends of the range 1 to 10; the other
    // three values show as stored.
    const SaverSettings shown{1, 10, true, false, "C:\\PICTURES\\OLD.BMP"};

    TfrmConfig &cancelled = Open();
    EXPECT_EQ(Shown(cancelled), shown);
    Press(cancelled.btnCancel);
    EXPECT_FALSE(IsOpen(cancelled));
    // Only the raw texts tell whether the clamping reached the store: a Cancel that saved would
    // leave 1 and 10 here.
    EXPECT_EQ(StoredText("Distance"), "0");
    EXPECT_EQ(StoredText("Speed"), "25");

    TfrmConfig &confirmed = Open();
    EXPECT_EQ(Shown(confirmed), shown);
    Press(confirmed.btnOK);
    EXPECT_FALSE(IsOpen(confirmed));
    EXPECT_EQ(StoredText("Distance"), "1");
    EXPECT_EQ(StoredText("Speed"), "10");
    EXPECT_EQ(ReadSettings(), shown);
}

TEST_F(LoadSaveTest, CancelWritesNothingWhateverWasChanged) {
    TfrmConfig &form = Open();
    QTest::keyClick(WidgetOf<QSpinBox>(form.spnDistance), Qt::Key_Up);
    QTest::mouseClick(WidgetOf<QWidget>(form.cbTrails), Qt::LeftButton);
    ReplaceFileName(form, "C:\\OTHER.BMP");
    Press(form.btnCancel);
    EXPECT_FALSE(IsOpen(form));
    // Nothing is stored beforehand, so the mere existence of the key would show that Cancel wrote
    // something.
    EXPECT_FALSE(KeyExists(ConfigKey));
}

TEST_F(LoadSaveTest, OkStoresTheFileNameAsTypedEvenWhenNoSuchFileExists) {
    for (const char *typed : {"C:\\NO\\SUCH\\FILE.BMP", "", "relative name.wmf"}) {
        SCOPED_TRACE(typed);
        TfrmConfig &form = Open();
        ReplaceFileName(form, typed);
        Press(form.btnOK);
        EXPECT_EQ(StoredText("FileName"), typed);
    }
}

// Enter presses OK, or the push button with the focus; Esc presses Cancel,
// wherever the focus is.
TEST_F(LoadSaveTest, EnterAndEscReachOkAndCancelFromEveryControl) {
    struct Case {
        const char *focus;
        Qt::Key key;
        bool saved;
    };
    // Return on btnCancel cancels because the focused button takes the key, while Return in a spin
    // box, a check box or the file name reaches OK.
    const Case cases[] = {
        {"spnDistance", Qt::Key_Return, true},    {"spnSpeed", Qt::Key_Escape, false},
        {"ebFileLocation", Qt::Key_Return, true}, {"ebFileLocation", Qt::Key_Escape, false},
        {"cbEraseBkgd", Qt::Key_Return, true},    {"cbTrails", Qt::Key_Escape, false},
        {"btnOK", Qt::Key_Escape, false},         {"btnCancel", Qt::Key_Return, false},
        {"btnOK", Qt::Key_Enter, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.focus) + (c.key == Qt::Key_Escape ? " Esc" : " Enter"));
        TfrmConfig &form = Open();
        auto *focus = WindowOf(form).findChild<QWidget *>(c.focus);
        ASSERT_NE(focus, nullptr);
        focus->setFocus();
        QTest::keyClick(QApplication::focusWidget(), c.key);
        EXPECT_FALSE(IsOpen(form));
        EXPECT_EQ(KeyExists(ConfigKey), c.saved);
        // Each pass takes the existence of the key as proof of its own save, so a key left from
        // this one would make a following Esc case fail.
        if (c.saved) {
            ASSERT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, ConfigKey), ERROR_SUCCESS);
        }
    }
}

TEST_F(LoadSaveTest, AcceleratorsPressTheirButtons) {
    TfrmConfig &cancelled = Open();
    QTest::keyClick(&WindowOf(cancelled), Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(!IsOpen(cancelled));
    EXPECT_FALSE(KeyExists(ConfigKey));

    TfrmConfig &about = Open();
    QTest::keyClick(&WindowOf(about), Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(VisibleWindows("AboutBox").size(), 1u);
    EXPECT_TRUE(IsOpen(about));

    TfrmConfig &confirmed = Open();
    QTest::keyClick(&WindowOf(confirmed), Qt::Key_O, Qt::AltModifier);
    QTRY_VERIFY(!IsOpen(confirmed));
    EXPECT_TRUE(KeyExists(ConfigKey));
}

TEST_F(LoadSaveTest, AFailingReadIsReportedAndTheLaterValuesKeepTheirDesign) {
    StoreText(ConfigKey, "Distance", "7");
    // The explicit length of 4 keeps the zero bytes; built from the literal alone, the string
    // would end after its first byte.
    Store(ConfigKey, "Speed", REG_DWORD, std::string("\5\0\0\0", 4));
    StoreText(ConfigKey, "Trails", "1");
    StoreText(ConfigKey, "FileName", "C:\\WINDOWS\\TILES.BMP");
    TfrmConfig &form = Open();

    const std::vector<ShownBox> boxes = MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    const ShownBox &box = boxes.front();
    EXPECT_EQ(box.Text, "Invalid data type for 'Speed'.");
    EXPECT_EQ(box.Title, "Tumblewick");
    EXPECT_EQ(box.Icon, QMessageBox::Critical);
    EXPECT_TRUE(IsOpen(form));
    // Distance was read before the failure and shows 7. Trails stays false although 1 is stored,
    // so loading stops at the first failing value. Speed 1 and EraseBkgd false are the form's
    // design, not the defaults 10 and true that a missing value gives.
    EXPECT_EQ(Shown(form), (SaverSettings{7, 1, false, false, ""}));
}

TEST_F(LoadSaveTest, AFailingWriteIsReportedAndKeepsTheDialogOpen) {
    StoreText(ConfigKey, "FileName", "C:\\OLD.BMP");
    Deny(ConfigKey, "EraseBkgd", "set");
    TfrmConfig &form = Open();
    QTest::keyClick(WidgetOf<QSpinBox>(form.spnSpeed), Qt::Key_Down);
    ReplaceFileName(form, "C:\\NEW.BMP");
    Press(form.btnOK);

    const std::vector<ShownBox> boxes = MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front().Text, "Failed to set data for 'EraseBkgd'.");
    EXPECT_TRUE(IsOpen(form));
    // The values are written one by one with no rollback: Distance keeps its default 3, Speed went
    // from 10 to 9 by the Down key, and Trails is 0. The denied EraseBkgd ends the saving, so the
    // old FileName survives.
    EXPECT_EQ(StoredText("Distance"), "3");
    EXPECT_EQ(StoredText("Speed"), "9");
    EXPECT_EQ(StoredText("Trails"), "0");
    EXPECT_EQ(StoredText("EraseBkgd"), std::nullopt);
    EXPECT_EQ(StoredText("FileName"), "C:\\OLD.BMP");
}

} // namespace
