// SPDX-License-Identifier: GPL-2.0-or-later
// What the full-screen saver shows: a borderless window over the whole
// screen that stays on top, its background, and the picture moving on it.
#include "tests/shell/SaverFixture.h"
#include "tests/support/Poll.h"

#include <cstdlib>

namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t PictureColour = 0xFF00FF;
constexpr std::int32_t PictureWidth = 40;
constexpr std::int32_t PictureHeight = 30;
constexpr std::int64_t PictureArea = PictureWidth * PictureHeight;
constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t RootColour = 0x3060A0;
constexpr std::uint32_t WindowColour = 0xC0A000;
// Long enough for the picture to cross the screen several times.
constexpr auto AnimationLimit = 20s;

ScreenPixels GrabScreen(TestDesk &desk) {
    return desk.Grab(0, 0, ScreenWidth, ScreenHeight);
}

TEST_F(SaverTest, CoversTheScreenWithoutBorderAndRisesAboveWindowsMappedLater) {
    ASSERT_NO_FATAL_FAILURE(StartSaverForInput());
    const auto geometry = FDesk.Geometry(FSaver);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->Parent, FDesk.Root());
    EXPECT_EQ(geometry->X, 0);
    EXPECT_EQ(geometry->Y, 0);
    EXPECT_EQ(geometry->Width, ScreenWidth);
    EXPECT_EQ(geometry->Height, ScreenHeight);
    EXPECT_EQ(geometry->Border, 0);
    const xcb_window_t later = FDesk.CreateWindow(FDesk.Root(), 10, 10, 300, 200);
    EXPECT_TRUE(PollUntil([&] { return FDesk.TopmostTopLevel() == FSaver; }, WindowLimit))
        << "a window mapped later stays in front of the saver";
    EXPECT_TRUE(FDesk.Viewable(later));
}

// The desktop the saver starts over: the root in one colour, a window of
// another colour over its left half.
class BackgroundTest : public SaverTest, public ::testing::WithParamInterface<bool> {
protected:
    void PaintDesktop() {
        FDesk.Paint(FDesk.Root(), RootColour);
        FDesk.Paint(FDesk.CreateWindow(FDesk.Root(), 0, 0, ScreenWidth / 2, ScreenHeight),
                    WindowColour);
    }
};

// Every pixel that is not the picture's shows the background: black, or
// the desktop as it was when the saver started.
TEST_P(BackgroundTest, EveryPixelBesideThePictureIsTheBackground) {
    const bool eraseToBlack = GetParam();
    PaintDesktop();
    const ScreenPixels desktop = GrabScreen(FDesk);
    StoreSetting("EraseBkgd", eraseToBlack ? "1" : "0");
    StorePicture(PictureWidth, PictureHeight, PictureColour);
    ASSERT_NO_FATAL_FAILURE(StartSaverForInput());
    std::int64_t wrongPixels = -1;
    const bool shown = PollUntil(
        [&] {
            const ScreenPixels screen = GrabScreen(FDesk);
            if (SpreadOf(screen, PictureColour).Count == 0)
                return false;
            wrongPixels = 0;
            for (std::size_t i = 0; i < screen.Pixels.size(); ++i) {
                const std::uint32_t pixel = screen.Pixels[i];
                const std::uint32_t background = eraseToBlack ? Black : desktop.Pixels[i];
                wrongPixels += pixel != PictureColour && pixel != background ? 1 : 0;
            }
            return wrongPixels == 0;
        },
        AnimationLimit);
    EXPECT_TRUE(shown) << wrongPixels << " pixels are neither the picture nor the background";
}

// Whether the picture lies whole in one corner of the spread of its colour.
bool HoldsWholePicture(const ScreenPixels &screen, const ColourSpread &spread) {
    for (const std::int32_t left : {spread.Left, spread.Right - PictureWidth})
        for (const std::int32_t top : {spread.Top, spread.Bottom - PictureHeight}) {
            bool whole = left >= 0 && top >= 0;
            for (std::int32_t y = top; whole && y < top + PictureHeight; ++y)
                for (std::int32_t x = left; whole && x < left + PictureWidth; ++x)
                    whole = screen.At(x, y) == PictureColour;
            if (whole)
                return true;
        }
    return false;
}

// At full speed, grabs one after another never catch a step half drawn:
// each shows the picture whole and once, and the background everywhere
// else. Only a step that turns the picture leaves a sliver of its last
// place, within one step of it, until the next step covers it again.
TEST_P(BackgroundTest, EveryGrabShowsThePictureWholeOnceOverTheBackground) {
    constexpr int Grabs = 40;
    constexpr std::int32_t Distance = 3; // the default: across per step, twice that down
    const bool eraseToBlack = GetParam();
    PaintDesktop();
    const ScreenPixels desktop = GrabScreen(FDesk);
    StoreSetting("EraseBkgd", eraseToBlack ? "1" : "0");
    StoreSetting("Trails", "0");
    StorePicture(PictureWidth, PictureHeight, PictureColour);
    ASSERT_NO_FATAL_FAILURE(StartSaverForInput());
    ASSERT_TRUE(PollUntil([&] { return SpreadOf(GrabScreen(FDesk), PictureColour).Count > 0; },
                          AnimationLimit))
        << "the picture never showed";
    for (int grab = 0; grab < Grabs; ++grab) {
        SCOPED_TRACE("grab " + std::to_string(grab));
        const ScreenPixels screen = GrabScreen(FDesk);
        const ColourSpread picture = SpreadOf(screen, PictureColour);
        EXPECT_TRUE(HoldsWholePicture(screen, picture));
        EXPECT_LE(picture.Width(), PictureWidth + Distance);
        EXPECT_LE(picture.Height(), PictureHeight + 2 * Distance);
        std::int64_t wrongPixels = 0;
        for (std::size_t i = 0; i < screen.Pixels.size(); ++i) {
            const std::uint32_t pixel = screen.Pixels[i];
            const std::uint32_t background = eraseToBlack ? Black : desktop.Pixels[i];
            wrongPixels += pixel != PictureColour && pixel != background ? 1 : 0;
        }
        EXPECT_EQ(wrongPixels, 0) << "pixels neither the picture nor the background";
    }
}

INSTANTIATE_TEST_SUITE_P(Saver, BackgroundTest, ::testing::Bool(), [](const auto &testCase) {
    return std::string(testCase.param ? "Black" : "DesktopCopy");
});

// The picture's place in consecutive whole frames: one where the picture
// shows exactly once, at its own size.
class MotionTest : public SaverTest {
protected:
    std::optional<ColourSpread> WholePicture() {
        const ColourSpread spread = SpreadOf(GrabScreen(FDesk), PictureColour);
        if (spread.Count != PictureArea || spread.Width() != PictureWidth)
            return std::nullopt;
        return spread;
    }
};

// Without trails the picture moves Distance across and twice that down per
// step, turns at the bottom, and leaves nothing behind.
TEST_F(MotionTest, WithoutTrailsThePictureMovesTwiceAsFarDownAsAcrossAndBounces) {
    constexpr std::int32_t Distance = 7;
    StoreSetting("Distance", std::to_string(Distance));
    StoreSetting("Trails", "0");
    StorePicture(PictureWidth, PictureHeight, PictureColour);
    ASSERT_NO_FATAL_FAILURE(StartSaverForInput());
    bool movedDown = false;
    bool movedUp = false;
    std::optional<ColourSpread> previous;
    const bool bounced = PollUntil(
        [&] {
            const auto current = WholePicture();
            if (previous && current) {
                const std::int32_t across = current->Left - previous->Left;
                const std::int32_t down = current->Top - previous->Top;
                // A pair of frames with a turn between them shows no such ratio.
                if (across != 0 && across % Distance == 0 &&
                    std::abs(down) == 2 * std::abs(across)) {
                    movedDown = movedDown || down > 0;
                    movedUp = movedUp || (movedDown && down < 0);
                }
            }
            previous = current;
            return movedUp;
        },
        AnimationLimit);
    EXPECT_TRUE(movedDown) << "the picture never moved Distance across and twice that down";
    EXPECT_TRUE(bounced) << "the picture never turned back up";
}

TEST_F(MotionTest, WithTrailsTheOldPositionsStay) {
    StoreSetting("Trails", "1");
    StorePicture(PictureWidth, PictureHeight, PictureColour);
    ASSERT_NO_FATAL_FAILURE(StartSaverForInput());
    constexpr std::int64_t Trail = 10 * PictureArea;
    EXPECT_TRUE(PollUntil([&] { return SpreadOf(GrabScreen(FDesk), PictureColour).Count >= Trail; },
                          AnimationLimit))
        << "the picture leaves no trail";
}

} // namespace
