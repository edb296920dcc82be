// SPDX-License-Identifier: GPL-2.0-or-later
// The full-screen saver when the desktop settings require the password:
// the system's prompt in front of it, with or without a window manager, the
// picture moving behind, and the entered password deciding whether the run
// ends.
#include "platform/registry/Registry.h"
#include "tests/shell/SaverFixture.h"
#include "tests/support/Poll.h"

#include <sodium.h>

namespace {

using namespace std::chrono_literals;

constexpr char DesktopKey[] = "Control Panel\\desktop";
constexpr char UsePasswordValue[] = "ScreenSaveUsePassword";
constexpr char HashValue[] = "ScreenSave_Data";
constexpr char PromptTitle[] = "Screen Saver";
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
        StoreDword(DesktopKey, UsePasswordValue, 1);
        // Stored as the system's password library stores it.
        ASSERT_GE(sodium_init(), 0);
        char hash[crypto_pwhash_STRBYTES];
        ASSERT_EQ(crypto_pwhash_str(hash, Password, sizeof Password - 1,
                                    crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                    crypto_pwhash_MEMLIMIT_INTERACTIVE),
                  0);
        StoreText(DesktopKey, HashValue, hash);
    }

    // A key on the saver opens the prompt, in front of the saver, on the
    // screen and with the input focus; the prompt's window.
    xcb_window_t OpenPrompt() {
        PressKey('a');
        return WaitForDialogInFront(PromptTitle, {PictureColour});
    }

    void Type(const std::string &text) {
        for (const char c : text)
            FDesk.TapKey(static_cast<unsigned char>(c));
        FDesk.TapKey(KeyReturn);
    }

    // The screen with the prompt's rectangle blanked, so that its blinking
    // caret does not count as motion.
    ScreenPixels ScreenBeside(xcb_window_t prompt) {
        ScreenPixels screen = FDesk.Grab(0, 0, ScreenWidth, ScreenHeight);
        const auto geometry = FDesk.ScreenGeometry(prompt);
        if (!geometry)
            return screen;
        const std::int32_t outer = 2 * geometry->Border;
        for (std::int32_t y = std::max(geometry->Y, 0);
             y < std::min(geometry->Y + geometry->Height + outer, ScreenHeight); ++y) {
            for (std::int32_t x = std::max(geometry->X, 0);
                 x < std::min(geometry->X + geometry->Width + outer, ScreenWidth); ++x)
                screen.Pixels[static_cast<std::size_t>(y * ScreenWidth + x)] = 0;
        }
        return screen;
    }

    bool PictureMovesBeside(xcb_window_t prompt) {
        const ScreenPixels first = ScreenBeside(prompt);
        return PollUntil([&] { return ScreenBeside(prompt) != first; }, WindowLimit);
    }
};

TEST_P(PasswordTest, WrongPasswordKeepsTheSaverAndTheRightOneEndsIt) {
    ASSERT_NO_FATAL_FAILURE(StartSaverForInput());
    const xcb_window_t prompt = OpenPrompt();
    ASSERT_NE(prompt, XCB_WINDOW_NONE);
    EXPECT_TRUE(PictureMovesBeside(prompt)) << "the picture stands still behind the prompt";

    Type("wrong");
    EXPECT_TRUE(PollUntil([&] { return !FDesk.Viewable(prompt); }, WindowLimit))
        << "the prompt stays after a wrong password";
    ASSERT_NO_FATAL_FAILURE(WaitUntilSaverTakesInput());
    EXPECT_TRUE(FProgram->Running());
    EXPECT_EQ(FDesk.Cardinal(FDesk.Root(), ScreenSaverRunning), std::nullopt);

    ASSERT_NE(OpenPrompt(), XCB_WINDOW_NONE);
    Type(Password);
    ExpectEndedCleanly();
}

INSTANTIATE_TEST_SUITE_P(Saver, PasswordTest, ::testing::Values(Desktop::Bare, Desktop::Managed),
                         DesktopName);

} // namespace
