// SPDX-License-Identifier: GPL-2.0-or-later
// Settings outside the dialog's range and pictures that do not fit.
#include "platform/framework/Registry.h"
#include "tests/saver/AnimationFixture.h"
#include "tests/support/ProcessThreads.h"

#include <vector>

namespace {

using EdgeCasesTest = AnimationTest;

// Drives the animation with settings and pictures that upset its usual bounce, and checks
// positions, strips and pixels after chosen steps. The expected values put the picture at (5, 5)
// after the first step; from there each step moves it by the distance across and twice the
// distance down, until it turns. In a Position, dx is the direction the next step will take.
// Settings have to be stored before the saver is constructed, since it reads them then.
struct Position {
    int step;
    std::int32_t x, dx;
};

TEST_F(EdgeCasesTest, APictureWiderThanTheAreaSettlesIntoTwoAlternatingPositions) {
    // The picture moves left 3 pixels a step until step 79, where x = 5 - 78 * 3 = -229 and its
    // right edge stands at 795. From there it swings between -229 and -226.
    Build({.pictureWidth = 1024});
    for (const Position &p : std::vector<Position>{{1, 5, -1},
                                                   {2, 2, -1},
                                                   {3, -1, -1},
                                                   {79, -229, +1},
                                                   {80, -226, -1},
                                                   {81, -229, +1},
                                                   {82, -226, -1}}) {
        StepTo(p.step);
        EXPECT_EQ(FSaver->X(), p.x) << "step " << p.step;
        EXPECT_EQ(FSaver->DX(), p.dx) << "step " << p.step;
    }
    EXPECT_GT(FSaver->Y(), 5) << "the vertical bounce goes on";
}

TEST_F(EdgeCasesTest, APictureAlmostAsWideAlternatesFromTheFirstStep) {
    // The right edge is at 793 when x = 5 and at 796 when x = 8, where the direction already turns
    // back, so there is room for a single step.
    Build({.pictureWidth = 788});
    for (const Position &p :
         std::vector<Position>{{1, 5, +1}, {2, 8, -1}, {3, 5, +1}, {4, 8, -1}}) {
        StepTo(p.step);
        EXPECT_EQ(FSaver->X(), p.x) << "step " << p.step;
        EXPECT_EQ(FSaver->DX(), p.dx) << "step " << p.step;
    }
}

TEST_F(EdgeCasesTest, DistanceZeroRedrawsInPlaceAndErasesNothing) {
    Build({.distance = 0});
    StepTo(3);
    EXPECT_EQ(FSaver->X(), 5);
    EXPECT_EQ(FSaver->Y(), 5);
    EXPECT_EQ(FSaver->DX(), +1);
    EXPECT_EQ(FSaver->DY(), +1);
    const SteppedSaver::TFrame frame = FSaver->FrameRects();
    EXPECT_EQ(frame.SideStrip.Left, frame.SideStrip.Right);
    EXPECT_EQ(frame.EndStrip.Top, frame.EndStrip.Bottom);
    EXPECT_EQ(FSurface.Canvas().Pixel(4, 4), clWhite) << "nothing beside the picture was erased";
    EXPECT_EQ(FSurface.Canvas().Pixel(5, 5), PictureColour);
}

TEST_F(EdgeCasesTest, NegativeDistanceDriftsUpAndLeftWithInvertedStrips) {
    Build({.distance = -2});
    StepTo(1);
    // Two more steps, giving x = 5 - 2 * 2 = 1 and y = 5 - 2 * 4 = -3. Both directions stay +1;
    // the sign of the distance alone turns the movement.
    StepTo(3);
    EXPECT_EQ(FSaver->X(), 1);
    EXPECT_EQ(FSaver->Y(), -3);
    EXPECT_EQ(FSaver->DX(), +1);
    EXPECT_EQ(FSaver->DY(), +1);
    const SteppedSaver::TFrame frame = FSaver->FrameRects();
    EXPECT_LT(frame.SideStrip.Right, frame.SideStrip.Left);
    EXPECT_LT(frame.EndStrip.Bottom, frame.EndStrip.Top);
    EXPECT_EQ(FSurface.Canvas().Pixel(200, 200), clWhite) << "inverted strips draw nothing";
}

TEST_F(EdgeCasesTest, SpeedBecomesThePauseAfterEachStep) {
    // The delay is 10 minus the speed. For the lowest int that would be 2147483658, which an int
    // cannot hold, so the largest int is expected.
    const std::pair<int, int> speedsAndDelays[] = {
        {10, 0}, {11, -1}, {25, -15}, {1, 9},
        {9, 1},  {0, 10},  {-5, 15},  {-2147483647 - 1, 2147483647}};
    for (const auto &[speed, delay] : speedsAndDelays) {
        // Build does not store Speed, so this value is still there when the constructor reads it.
        StoreText(ConfigKey, "Speed", std::to_string(speed));
        EXPECT_EQ(Build({}).Delay(), delay) << "speed " << speed;
    }
}

TEST_F(EdgeCasesTest, AnUnreadablePictureStaysEmptyAndTheStripsAreStillErased) {
    Build({});
    StoreText(ConfigKey, "FileName", (FDirectory / "missing.bmp").string());
    // Constructed directly, because Build would store the path of its own picture again.
    FSaver = std::make_unique<SteppedSaver>(&FSurface.Canvas(), Rect(0, 0, 800, 600));
    EXPECT_TRUE(FSaver->BitMap1->Empty());
    FSaver->AStep();
    FSaver->AStep();
    EXPECT_EQ(FSaver->FrameRects().Picture, Rect(8, 11, 8, 11));
    EXPECT_EQ(FSurface.Canvas().Pixel(0, 0), clBlack);
    EXPECT_EQ(FSurface.Canvas().Pixel(100, 100), clWhite);
}

TEST_F(EdgeCasesTest, FailingToReadTheSettingsStartsNoThreadAndReachesTheCaller) {
    // The explicit length keeps the three zero bytes. The settings are otherwise stored as text,
    // so the type is wrong here, not the number 5.
    Store(ConfigKey, "Distance", REG_DWORD, std::string("\5\0\0\0", 4));
    const std::size_t threadsBefore = ThreadCount();
    try {
        TSaverThread::Create(&FSurface.Canvas(), Rect(0, 0, 800, 600));
        ADD_FAILURE() << "the animation was created";
    } catch (const ERegistryException &error) {
        EXPECT_EQ(error.Message(), "Invalid data type for 'Distance'");
    }
    EXPECT_EQ(ThreadCount(), threadsBefore);
}

} // namespace
