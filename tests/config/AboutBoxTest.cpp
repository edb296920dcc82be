// SPDX-License-Identifier: GPL-2.0-or-later
// About boxes: one more for every press of About, each closed by its own OK.
#include "tests/config/ConfigFixture.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

// The icon file's header and its one directory entry.
constexpr qsizetype IconDirectorySize = 6 + 16;

// Drives the About button of an open configuration dialog with simulated mouse and key events and
// checks the boxes that come up. SetUp opens the dialog once the base fixture is ready, and
// PressAbout finds the new box by comparing the visible boxes before and after the click. Where a
// box may be destroyed, the tests hold it in a QPointer, which turns null on deletion, so a hidden
// box can be told from a deleted one. Boxes still open at the end are hidden by the base fixture's
// TearDown.
class AboutBoxTest : public ConfigDialogTest {
protected:
    void SetUp() override {
        ConfigDialogTest::SetUp();
        FForm = &Open();
    }

    // Presses About and answers the box it opened.
    QWidget *PressAbout() {
        // All boxes carry the same object name, so the new one is recognised by its absence from
        // this list.
        const std::vector<QWidget *> before = VisibleWindows("AboutBox");
        QTest::mouseClick(WidgetOf<QPushButton>(FForm->btnAbout), Qt::LeftButton);
        for (QWidget *box : VisibleWindows("AboutBox")) {
            if (std::find(before.begin(), before.end(), box) == before.end())
                return box;
        }
        // ADD_FAILURE does not end the test, so callers check for null before they use the box.
        ADD_FAILURE() << "no new About box";
        return nullptr;
    }

    TfrmConfig *FForm = nullptr;
};

QPushButton *OkOf(QWidget &box) {
    return box.findChild<QPushButton *>("OKButton");
}

TEST_F(AboutBoxTest, ShowsTheProgramsNameVersionAndIcon) {
    QWidget *box = PressAbout();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "About");
    EXPECT_EQ(box->size(), QSize(298, 213));
    EXPECT_EQ(box->findChild<QLabel *>("ProductName")->text(), "Tumblewick! 32-Bit Screen Saver");
    EXPECT_EQ(box->findChild<QLabel *>("Version")->text(), "Version Beta 1");
    EXPECT_EQ(box->findChild<QLabel *>("Label1")->text(),
              "Written For Windows 95 and Windows NT 4.0");
    // The only control that takes the focus.
    QTRY_COMPARE(QApplication::focusWidget(), OkOf(*box));

    // The executable's icon resource: one 32 x 32 image of 16 colours.
    QFile file(":/tumblewick/MAINICON.ico");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray directory = file.read(IconDirectorySize);
    ASSERT_EQ(directory.size(), IconDirectorySize);
    // In an icon file the image count is at offset 4, and the first entry begins at 6 with width,
    // height and colour count; its bits per pixel are at 6 + 6 = 12.
    EXPECT_EQ(directory[4], 1) << "images";
    EXPECT_EQ(directory[6], 32) << "width";
    EXPECT_EQ(directory[7], 32) << "height";
    EXPECT_EQ(directory[8], 16) << "colours";
    EXPECT_EQ(directory[12], 4) << "bits per pixel";
    const QImage resource(":/tumblewick/MAINICON.ico");
    ASSERT_EQ(resource.size(), QSize(32, 32));
    const QImage shown = Grab(*box->findChild<QWidget *>("ProgramIcon"));
    ASSERT_EQ(shown.size(), QSize(41, 41));
    int opaque = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (qAlpha(resource.pixel(x, y)) == 0)
                continue;
            ++opaque;
            EXPECT_EQ(RgbAt(shown, x, y), resource.pixel(x, y) & 0xFFFFFF) << x << ", " << y;
        }
    }
    // With a fully transparent icon the loop would compare nothing and pass.
    EXPECT_GT(opaque, 0);
    // The icon covers pixels 0 to 31 of the 41 x 41 control, so 36 lies beyond it and shows the
    // background; a stretched icon would reach there.
    EXPECT_EQ(RgbAt(shown, 36, 36), 0xD4D0C8u) << "natural size, not stretched";
}

TEST_F(AboutBoxTest, TwoBoxesAreClosedOneByOneWithTheirOk) {
    QPointer<QWidget> first = PressAbout();
    QPointer<QWidget> second = PressAbout();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->geometry(), second->geometry());
    const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
    // One pixel of slack allows for the rounding of the centre of an even-sized rectangle.
    EXPECT_LE((second->frameGeometry().center() - centre).manhattanLength(), 1);
    // The newest in front.
    QTRY_COMPARE(QApplication::activeWindow(), second.data());

    QTest::mouseClick(OkOf(*second), Qt::LeftButton);
    QTRY_VERIFY(second.isNull());
    EXPECT_TRUE(first && first->isVisible());
    QTest::keyClick(OkOf(*first), Qt::Key_Space);
    QTRY_VERIFY(first.isNull());
    EXPECT_TRUE(IsOpen(*FForm));
}

TEST_F(AboutBoxTest, EnterPressesOkAndEscDoesNothing) {
    QPointer<QWidget> box = PressAbout();
    ASSERT_TRUE(box);
    QTest::keyClick(box, Qt::Key_Escape);
    // Lets a close that was merely queued take effect before the box is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(box && box->isVisible());
    QTest::keyClick(box, Qt::Key_Return);
    QTRY_VERIFY(box.isNull());
}

TEST_F(AboutBoxTest, TheCloseButtonHidesTheBoxForGood) {
    QPointer<QWidget> closed = PressAbout();
    ASSERT_TRUE(closed);
    closed->close();
    QCoreApplication::processEvents();
    ASSERT_TRUE(closed) << "hidden, not destroyed";
    EXPECT_FALSE(closed->isVisible());

    QWidget *fresh = PressAbout();
    // Had the hidden box been shown again, PressAbout would return it, as it was not visible
    // before the click.
    EXPECT_NE(fresh, closed.data());
    EXPECT_FALSE(closed->isVisible());
    EXPECT_TRUE(IsOpen(*FForm));
}

} // namespace
