// SPDX-License-Identifier: GPL-2.0-or-later
// The full-screen saver when the desktop settings require the password:
// the system's prompt in front of it, with or without a window manager, the
// picture moving behind, and the entered password deciding whether the run
// ends.
#include "tests/shell/SaverFixture.h"
#include "tests/support/Poll.h"

namespace {

constexpr char Password[] = "sesame42";
constexpr std::uint32_t PictureColour = 0x00FF40;

class PasswordTest : public SaverTest, public ::testing::WithParamInterface<Desktop> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SaverTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(SetUpDesktop(GetParam()));
        // Black around a picture of one colour, so that the prompt's own
        // pixels tell from the saver's.
        StoreSetting("EraseBkgd", "1");
        StorePicture(40, 30, PictureColour);
        ASSERT_NO_FATAL_FAILURE(RequirePassword(Password));
    }
};

TEST_P(PasswordTest, WrongPasswordKeepsTheSaverAndTheRightOneEndsIt) {
    ASSERT_NO_FATAL_FAILURE(StartSaverForInput());
    const xcb_window_t prompt = OpenPrompt({PictureColour});
    ASSERT_NE(prompt, XCB_WINDOW_NONE);
    EXPECT_TRUE(PictureMovesBeside(prompt)) << "the picture stands still behind the prompt";

    TypeLine("wrong");
    EXPECT_TRUE(PollUntil([&] { return !FDesk.Viewable(prompt); }, WindowLimit))
        << "the prompt stays after a wrong password";
    ASSERT_NO_FATAL_FAILURE(WaitUntilSaverTakesInput());
    EXPECT_TRUE(FProgram->Running());
    EXPECT_EQ(FDesk.Cardinal(FDesk.Root(), ScreenSaverRunning), std::nullopt);

    ASSERT_NE(OpenPrompt({PictureColour}), XCB_WINDOW_NONE);
    TypeLine(Password);
    ExpectEndedCleanly();
}

INSTANTIATE_TEST_SUITE_P(Saver, PasswordTest, ::testing::Values(Desktop::Bare, Desktop::Managed),
                         DesktopName);

} // namespace
