// SPDX-License-Identifier: GPL-2.0-or-later
// The dialog as a window: its frame, size and place, its tab order, and
// its life as the program's main form.
#include "tests/config/ConfigFixture.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

using FormTest = ConfigDialogTest;

TEST_F(FormTest, AFixedDialogFrameCentredOnTheScreen) {
    QWidget &window = WindowOf(Open());
    EXPECT_EQ(window.windowTitle(), "Tumblewick Configuration");
    EXPECT_EQ(window.size(), QSize(282, 263));
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "not resizable";
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
    EXPECT_LE((window.frameGeometry().center() - centre).manhattanLength(), 1);
}

TEST_F(FormTest, TabVisitsTheControlsInTheirOrder) {
    QWidget &window = WindowOf(Open());
    const QStringList expected = {"spnDistance",    "spnSpeed",   "btnOK",    "btnCancel",
                                  "ebFileLocation", "Button1",    "btnAbout", "cbTrails",
                                  "cbEraseBkgd",    "spnDistance"};
    QStringList visited;
    // A spin box hands its focus to its edit box inside.
    const auto control = [&window] {
        QWidget *focus = QApplication::focusWidget();
        while (focus && focus->objectName().isEmpty())
            focus = focus->parentWidget();
        return focus && focus->window() == &window ? focus->objectName() : QString();
    };
    visited << control();
    for (qsizetype i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << control();
    }
    EXPECT_EQ(visited, expected);
}

// The program's own sequence: the dialog as the main form, its closing
// ends the message loop, About boxes or not.
TEST_F(FormTest, ClosingTheMainFormEndsTheMessageLoop) {
    StoreText(ConfigKey, "Speed", "6");
    Application->CreateForm<TfrmConfig>();
    bool pressed = false;
    WhenShown<QDialog>([&pressed](QDialog &window) {
        QTest::mouseClick(window.findChild<QPushButton *>("btnAbout"), Qt::LeftButton);
        QTest::keyClick(window.findChild<QWidget *>("spnSpeed"), Qt::Key_Up);
        QTest::mouseClick(window.findChild<QPushButton *>("btnOK"), Qt::LeftButton);
        pressed = true;
    });
    Application->Run();
    EXPECT_TRUE(pressed);
    EXPECT_EQ(StoredText("Speed"), "7");
}

} // namespace
