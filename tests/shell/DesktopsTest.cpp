// SPDX-License-Identifier: GPL-2.0-or-later
// The full-screen saver on the desktops that people run beside a bare
// screen: two monitors on one X screen, and a high-density screen that the
// toolkit scales.
#include "tests/shell/SaverFixture.h"
#include "tests/support/Poll.h"

#include <cstdlib>

namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t PictureColour = 0xFF00FF;
constexpr std::int32_t PictureWidth = 40;
constexpr std::int32_t PictureHeight = 30;
constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t WindowColour = 0xC0A000;
constexpr std::uint32_t RootColour = 0x3060A0;
// Long enough for the picture to cross the screen several times.
constexpr auto AnimationLimit = 20s;

// Every pixel of the grab is black or the picture's, and the picture shows.
bool ShowsOnlyTheSaver(const ScreenPixels &screen) {
    bool picture = false;
    for (const std::uint32_t pixel : screen.Pixels) {
        if (pixel != Black && pixel != PictureColour)
            return false;
        picture = picture || pixel == PictureColour;
    }
    return picture;
}

// One X screen of two monitors side by side, a window on the second, and
// the saver's background black or the copy of that desktop.
class TwoMonitorsTest : public SaverTest, public ::testing::WithParamInterface<bool> {
protected:
    static constexpr std::int32_t MonitorWidth = 1024;
    static constexpr std::int32_t MonitorHeight = 768;

    TwoMonitorsTest() { FScreen = "2048x768x24"; }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SaverTest::SetUp());
        FDesk.AddMonitor("left", 0, 0, MonitorWidth, MonitorHeight);
        FDesk.AddMonitor("right", MonitorWidth, 0, MonitorWidth, MonitorHeight);
        FDesk.Paint(FDesk.Root(), RootColour);
        FDesk.Paint(FDesk.CreateWindow(FDesk.Root(), MonitorWidth + 100, 100, 400, 300),
                    WindowColour);
        StoreSetting("EraseBkgd", GetParam() ? "1" : "0");
        StorePicture(PictureWidth, PictureHeight, PictureColour);
    }

    ScreenPixels GrabBoth() { return FDesk.Grab(0, 0, 2 * MonitorWidth, MonitorHeight); }
};

// The saver covers the whole X screen, its background is black or the copy
// of both monitors, and the picture moves over both as over one screen.
TEST_P(TwoMonitorsTest, SaverCoversBothMonitorsAndThePictureCrossesToTheSecond) {
    const bool eraseToBlack = GetParam();
    const ScreenPixels desktop = GrabBoth();
    ASSERT_NO_FATAL_FAILURE(StartSaverForInput());
    const auto geometry = FDesk.Geometry(FSaver);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->X, 0);
    EXPECT_EQ(geometry->Y, 0);
    EXPECT_EQ(geometry->Width, 2 * MonitorWidth);
    EXPECT_EQ(geometry->Height, MonitorHeight);
    std::int64_t wrongPixels = -1;
    EXPECT_TRUE(PollUntil(
        [&] {
            const ScreenPixels screen = GrabBoth();
            if (SpreadOf(screen, PictureColour).Count == 0)
                return false;
            wrongPixels = 0;
            for (std::size_t i = 0; i < screen.Pixels.size(); ++i) {
                const std::uint32_t background = eraseToBlack ? Black : desktop.Pixels[i];
                const std::uint32_t pixel = screen.Pixels[i];
                wrongPixels += pixel != PictureColour && pixel != background ? 1 : 0;
            }
            return wrongPixels == 0;
        },
        AnimationLimit))
        << wrongPixels << " pixels of the two monitors are neither the picture nor the background";
    EXPECT_TRUE(PollUntil([&] { return SpreadOf(GrabBoth(), PictureColour).Left >= MonitorWidth; },
                          AnimationLimit))
        << "the picture never reaches the second monitor";
}

INSTANTIATE_TEST_SUITE_P(Saver, TwoMonitorsTest, ::testing::Bool(), [](const auto &testCase) {
    return std::string(testCase.param ? "Black" : "DesktopCopy");
});

// How a desktop asks the toolkit to scale its windows.
struct Scaling {
    const char *name;
    // An X resource, or an environment variable and its value.
    const char *resources;
    const char *variable;
    const char *value;
};

void PrintTo(const Scaling &scaling, std::ostream *stream) {
    *stream << scaling.name;
}

class HighDensityTest : public SaverTest, public ::testing::WithParamInterface<Scaling> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SaverTest::SetUp());
        const Scaling &scaling = GetParam();
        if (scaling.resources)
            FDesk.SetResources(scaling.resources);
        if (scaling.variable)
            setenv(scaling.variable, scaling.value, 1);
        StoreSetting("EraseBkgd", "1");
        StorePicture(PictureWidth, PictureHeight, PictureColour);
    }
    void TearDown() override {
        if (GetParam().variable)
            unsetenv(GetParam().variable);
        SaverTest::TearDown();
    }
};

// One pixel of the screen is one pixel of the animation: the window is the
// screen's size and the picture shows whole at its own size, over black.
TEST_P(HighDensityTest, SaverIsTheScreensSizeAndDrawsThePictureAtItsOwnSize) {
    ASSERT_NO_FATAL_FAILURE(StartSaverForInput());
    const auto geometry = FDesk.Geometry(FSaver);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->Width, ScreenWidth);
    EXPECT_EQ(geometry->Height, ScreenHeight);
    ColourSpread spread;
    EXPECT_TRUE(PollUntil(
        [&] {
            const ScreenPixels screen = FDesk.Grab(0, 0, ScreenWidth, ScreenHeight);
            spread = SpreadOf(screen, PictureColour);
            return ShowsOnlyTheSaver(screen) && spread.Width() == PictureWidth &&
                   spread.Height() == PictureHeight &&
                   spread.Count == PictureWidth * PictureHeight;
        },
        AnimationLimit))
        << "the picture shows " << spread.Width() << " x " << spread.Height() << ", "
        << spread.Count << " pixels";
    PressKey('a');
    ExpectEndedCleanly();
}

INSTANTIATE_TEST_SUITE_P(
    Saver, HighDensityTest,
    ::testing::Values(Scaling{"XftDpi192", "Xft.dpi:\t192\n", nullptr, nullptr},
                      Scaling{"ScaleFactor2", nullptr, "QT_SCALE_FACTOR", "2"},
                      Scaling{"ScaleFactorOneAndAHalf", nullptr, "QT_SCALE_FACTOR", "1.5"},
                      Scaling{"ScreenScaleFactors2", nullptr, "QT_SCREEN_SCALE_FACTORS", "2"}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

} // namespace
