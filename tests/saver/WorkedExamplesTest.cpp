// SPDX-License-Identifier: GPL-2.0-or-later
// Position, directions and the three rectangles of chosen steps in three
// scenes: the full screen, a preview, and a preview whose sizes end in halves.
#include "tests/saver/AnimationFixture.h"

#include <ostream>
#include <vector>

// Runs one saver per scene through chosen steps and compares its position, directions and three
// rectangles with worked numbers. Each example is a scene with its steps, and the fixture builds
// the scene once and advances the same saver from step to step. The PrintTo overloads let the test
// library show rectangles and scenes readably.
void PrintTo(const TRect &r, std::ostream *out) {
    *out << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

namespace {

// The position is that of the step itself, while dx and dy are the directions after it. On a
// bounce step they already point the new way.
struct Step {
    int number;
    std::int32_t x, y, dx, dy;
    TRect side, end, picture;
};

struct Example {
    const char *name;
    Scene scene;
    std::vector<Step> steps;
};

void PrintTo(const Example &example, std::ostream *out) {
    *out << example.name;
}

// Each step moves 3 across and 6 down or up: step 87 is at x = 5 + 86 * 3 = 263 and y = 5 + 86 * 6
// = 521, where dy turns to -1. The strips are 12 wide and lie on the sides the picture is leaving.
// In the last scene the width is 102 * 200 / 800 = 25.5, and edges round to even: 5 + 25.5 gives
// 30, but 8 + 25.5 gives 34.
const Example Examples[] = {
    {"full screen 800 x 600",
     {},
     {{1, 5, 5, +1, +1, {-7, -7, 5, 97}, {-7, -7, 105, 5}, {5, 5, 105, 85}},
      {2, 8, 11, +1, +1, {-4, -1, 8, 103}, {-4, -1, 108, 11}, {8, 11, 108, 91}},
      {3, 11, 17, +1, +1, {-1, 5, 11, 109}, {-1, 5, 111, 17}, {11, 17, 111, 97}},
      {87, 263, 521, +1, -1, {251, 509, 263, 613}, {251, 601, 363, 613}, {263, 521, 363, 601}},
      {232, 698, 359, -1, +1, {798, 347, 810, 451}, {686, 347, 798, 359}, {698, 359, 798, 439}}}},
    {"preview 152 x 112",
     {smPreview, 152, 112},
     {{1, 5, 5, +1, +1, {-7, -7, 5, 32}, {-7, -7, 24, 5}, {5, 5, 24, 20}},
      {2, 8, 11, +1, +1, {-4, -1, 8, 38}, {-4, -1, 27, 11}, {8, 11, 27, 26}},
      {16, 50, 95, +1, -1, {38, 83, 50, 122}, {38, 110, 69, 122}, {50, 95, 69, 110}},
      {42, 128, 71, -1, +1, {147, 59, 159, 98}, {116, 59, 147, 71}, {128, 71, 147, 86}}}},
    {"preview 200 x 150 with halves",
     {smPreview, 200, 150, 102, 82},
     {{1, 5, 5, +1, +1, {-7, -7, 5, 38}, {-7, -7, 30, 5}, {5, 5, 30, 26}},
      {2, 8, 11, +1, +1, {-4, -1, 8, 44}, {-4, -1, 34, 11}, {8, 11, 34, 32}},
      {3, 11, 17, +1, +1, {-1, 5, 11, 50}, {-1, 5, 36, 17}, {11, 17, 36, 38}}}},
};

class WorkedExamplesTest : public AnimationTest, public ::testing::WithParamInterface<Example> {};

TEST_P(WorkedExamplesTest, StepsDrawWhereExpected) {
    Build(GetParam().scene);
    // The saver is not rebuilt between rows, so an example lists its steps in ascending order.
    for (const Step &step : GetParam().steps) {
        StepTo(step.number);
        SCOPED_TRACE("step " + std::to_string(step.number));
        EXPECT_EQ(FSaver->X(), step.x);
        EXPECT_EQ(FSaver->Y(), step.y);
        EXPECT_EQ(FSaver->DX(), step.dx);
        EXPECT_EQ(FSaver->DY(), step.dy);
        const SteppedSaver::TFrame frame = FSaver->FrameRects();
        EXPECT_EQ(frame.SideStrip, step.side);
        EXPECT_EQ(frame.EndStrip, step.end);
        EXPECT_EQ(frame.Picture, step.picture);
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, WorkedExamplesTest, ::testing::ValuesIn(Examples));

} // namespace
