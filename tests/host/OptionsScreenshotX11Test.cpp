// SPDX-License-Identifier: GPL-2.0-or-later
// A screenshot of the settings dialog made from a real program's
// description, saved in the build tree for people to look at, with every
// caption checked to fit its control.
#include "host/OptionsDialog.h"
#include "platform/dialogs/ControlWidget.h"
#include "tests/support/DialogScreenshot.h"
#include "tests/support/TempHive.h"
#include "tests/support/Xvfb.h"

#include <memory>

namespace {

constexpr char PopSquaresDescription[] = "/usr/share/xscreensaver/config/popsquares.xml";

class OptionsScreenshotX11Test : public TempHive {
protected:
    void SetUp() override {
        TempHive::SetUp();
        ASSERT_NO_FATAL_FAILURE(FXvfb.Start());
        Application->Initialize();
    }

    // Kept running for the whole test: the application object uses it.
    Xvfb FXvfb;
};

TEST_F(OptionsScreenshotX11Test, PopSquaresDialogShowsEveryCaptionWhole) {
    const auto description = ReadDescription(PopSquaresDescription);
    ASSERT_TRUE(description);
    TfrmProgramOptions &form =
        *Application->Own(std::make_unique<TfrmProgramOptions>(*description));
    QWidget &dialog = *form.Client().Widget;
    EXPECT_FALSE(Shoot(dialog, "display-program-settings.png").isNull());
    EXPECT_EQ(ClippedCaptions(dialog), std::vector<std::string>());
}

} // namespace
