// SPDX-License-Identifier: GPL-2.0-or-later
// Screenshots of the configuration dialog and the About box on a display,
// saved in the build tree for people to look at, with every caption
// checked to fit its control.
#include "config/savConf.h"
#include "platform/dialogs/ControlWidget.h"
#include "platform/framework/Application.h"
#include "tests/support/DialogScreenshot.h"
#include "tests/support/TempHive.h"
#include "tests/support/Xvfb.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

namespace {

constexpr char DriveCVariable[] = "TUMBLEWICK_DRIVE_C";

class ScreenshotX11Test : public TempHive {
protected:
    void SetUp() override {
        TempHive::SetUp();
        // The shipped drive C, so that the preview shows the shipped picture.
        setenv(DriveCVariable, BUILD_DRIVE_C, 1);
        ASSERT_NO_FATAL_FAILURE(FXvfb.Start());
        Application->Initialize();
    }
    void TearDown() override {
        unsetenv(DriveCVariable);
        TempHive::TearDown();
    }

    // Kept running for the whole test: the application object uses it.
    Xvfb FXvfb;
};

TEST_F(ScreenshotX11Test, DialogAndAboutBoxShowEveryCaptionWhole) {
    TfrmConfig &form = *Application->Own(std::make_unique<TfrmConfig>());
    QWidget &dialog = *form.Client().Widget;
    EXPECT_EQ(Shoot(dialog, "config-dialog.png").size(), QSize(282, 263));
    EXPECT_EQ(ClippedCaptions(dialog), std::vector<std::string>());

    QTest::mouseClick(WidgetOf<QPushButton>(form.btnAbout), Qt::LeftButton);
    QWidget *about = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == "AboutBox" && window->isVisible())
            about = window;
    }
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(Shoot(*about, "about-box.png").size(), QSize(298, 213));
    EXPECT_EQ(ClippedCaptions(*about), std::vector<std::string>());
}

} // namespace
