// SPDX-License-Identifier: GPL-2.0-or-later
// The daemon's display program in a window of the test's own, started the
// ways the daemon and its users start it: the animation drawn at that
// window's size with the stored settings, until the window goes.
#include "tests/shell/ShellFixture.h"
#include "tests/support/Poll.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Runs the display program on the fixture's X display and judges it by grabs of the screen, by its
// exit code and by its error text. SetUp stores a picture of a single colour before a program
// starts, so a test finds the picture by looking for pixels of that colour. The first two tests
// take the same path: get a window, poll until the picture has its expected size, then take the
// window away and expect exit code 0. The last test names a window that is not there and expects
// exit code 1 with a message.
constexpr std::int16_t WindowLeft = 40;
constexpr std::int16_t WindowTop = 30;
constexpr std::uint16_t WindowWidth = 320;
constexpr std::uint16_t WindowHeight = 240;
constexpr std::uint32_t PictureColour = 0xFF00FF;
// The picture shrunk by the window's size over the screen's (1024 x 768).
constexpr std::int32_t PictureWidth = 256;
constexpr std::int32_t PictureHeight = 192;
// 256 * 320 / 1024 = 80 and 192 * 240 / 768 = 60. These are written out, so a change to the window
// or picture size must be carried over here by hand.
constexpr std::int32_t ShrunkWidth = 80;
constexpr std::int32_t ShrunkHeight = 60;

enum class Given { HexadecimalId, DecimalId, RootAndVariable };

class HackTest : public ShellTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ShellTest::SetUp());
        StoreSetting("EraseBkgd", "1");
        StorePicture(PictureWidth, PictureHeight, PictureColour);
    }
    void TearDown() override {
        unsetenv("XSCREENSAVER_WINDOW");
        ShellTest::TearDown();
    }

    void StartHack(Given given, xcb_window_t window) {
        // Room for "0x", the at most eight digits of a 32-bit id and the closing null.
        char hexadecimal[16];
        std::snprintf(hexadecimal, sizeof hexadecimal, "0x%x", window);
        switch (given) {
        case Given::HexadecimalId:
            Start({"-window-id", hexadecimal});
            break;
        case Given::DecimalId:
            Start({"-window-id", std::to_string(window)});
            break;
        case Given::RootAndVariable:
            // The variable is set just around Start, so that a later start cannot find its window
            // through a value left over from this one.
            setenv("XSCREENSAVER_WINDOW", hexadecimal, 1);
            Start({"-root"});
            unsetenv("XSCREENSAVER_WINDOW");
            break;
        }
    }

    ColourSpread Picture() {
        return SpreadOf(FDesk.Grab(WindowLeft, WindowTop, WindowWidth, WindowHeight),
                        PictureColour);
    }
};

TEST_F(HackTest, DrawsTheShrunkPictureMovingInTheWindowUntilTheWindowGoes) {
    for (const Given given : {Given::HexadecimalId, Given::DecimalId, Given::RootAndVariable}) {
        SCOPED_TRACE(static_cast<int>(given));
        const xcb_window_t window =
            FDesk.CreateWindow(FDesk.Root(), WindowLeft, WindowTop, WindowWidth, WindowHeight);
        ASSERT_NO_FATAL_FAILURE(StartHack(given, window));

        ColourSpread first;
        EXPECT_TRUE(PollUntil(
            [&] {
                first = Picture();
                // The extent alone would also fit a picture with gaps; 80 * 60 = 4800 pixels of
                // the colour inside it prove that it is solid.
                return first.Width() == ShrunkWidth && first.Height() == ShrunkHeight &&
                       first.Count == ShrunkWidth * ShrunkHeight;
            },
            WindowLimit))
            << "no whole picture of " << ShrunkWidth << " x " << ShrunkHeight
            << " in the window; seen " << first.Width() << " x " << first.Height();
        EXPECT_TRUE(PollUntil(
            [&] {
                const ColourSpread now = Picture();
                // A grab without the colour has no position to compare, so it does not count as a
                // move. A shift along one axis is enough.
                return now.Count > 0 && (now.Left != first.Left || now.Top != first.Top);
            },
            WindowLimit))
            << "the picture does not move";

        FDesk.Destroy(window);
        EXPECT_EQ(ExitCode(), 0);
    }
}

TEST_F(HackTest, WithWindowItDrawsInAWindowOfItsOwnUntilThatIsClosed) {
    ASSERT_NO_FATAL_FAILURE(Start({"--window"}));
    std::optional<xcb_window_t> own;
    ASSERT_TRUE(PollUntil([&] { return (own = FDesk.FindTopLevel("Tumblewick!")).has_value(); },
                          WindowLimit))
        << "no window titled Tumblewick!";
    // The program places this window itself, so the rectangle to grab is asked for rather than
    // taken from the constants above.
    const auto place = FDesk.ScreenGeometry(*own);
    ASSERT_TRUE(place);
    // 640 x 480 of the screen's 1024 x 768: the picture at five eighths.
    constexpr std::int32_t OwnWidth = PictureWidth * 5 / 8;
    // 640 / 1024 and 480 / 768 both equal 5 / 8, giving 160 x 120. Multiplying first matters in
    // integers, since 5 / 8 alone would be 0.
    constexpr std::int32_t OwnHeight = PictureHeight * 5 / 8;
    ColourSpread seen;
    EXPECT_TRUE(PollUntil(
        [&] {
            seen = SpreadOf(FDesk.Grab(static_cast<std::int16_t>(place->X),
                                       static_cast<std::int16_t>(place->Y),
                                       static_cast<std::uint16_t>(place->Width),
                                       static_cast<std::uint16_t>(place->Height)),
                            PictureColour);
            return seen.Width() == OwnWidth && seen.Height() == OwnHeight;
        },
        WindowLimit))
        << "seen " << seen.Width() << " x " << seen.Height();
    FDesk.RequestClose(*own);
    EXPECT_EQ(ExitCode(), 0);
}

TEST_F(HackTest, AWindowThatDoesNotExistIsAnErrorOnOneLine) {
    ASSERT_NO_FATAL_FAILURE(Start({"-window-id", "8388607"}));
    const auto result = FProgram->WaitForEnd(EndLimit);
    ASSERT_TRUE(result);
    // The exit status means something only after a normal exit, so a death by signal has to fail
    // here first.
    ASSERT_TRUE(WIFEXITED(result->status));
    EXPECT_EQ(WEXITSTATUS(result->status), 1);
    EXPECT_TRUE(result->err.starts_with("tumblewick-hack: the window to draw in does not exist"))
        << result->err;
}

} // namespace
