// SPDX-License-Identifier: GPL-2.0-or-later
// The preview (/p) inside a preview box of another program: the child
// window it makes there, the miniature it draws, and what ends it.
#include "tests/shell/ShellFixture.h"
#include "tests/support/Poll.h"

#include <functional>

namespace {

using namespace std::chrono_literals;

constexpr char PreviewTitle[] = "Gleeframe";
constexpr std::int16_t BoxLeft = 100;
constexpr std::int16_t BoxTop = 200;
// The box's outer size, borders included.
constexpr std::int32_t BoxWidth = 152;
constexpr std::int32_t BoxHeight = 112;
// Shrunk by the box's size over the screen's: 256 * 152 / 1024 by 192 * 112 / 768.
constexpr std::int32_t PictureWidth = 256;
constexpr std::int32_t PictureHeight = 192;
constexpr std::int32_t ShrunkWidth = 38;
constexpr std::int32_t ShrunkHeight = 28;
constexpr std::uint32_t PictureColour = 0x00FFFF;
// An id at the top of a client's range, which no window of the test has.
constexpr char MissingWindow[] = "8388607";

class PreviewTest : public ShellTest {
public:
    // A preview box of the display settings, with the given border.
    void MakeBox(std::uint16_t border) {
        const auto inner = [border](std::int32_t outer) {
            return static_cast<std::uint16_t>(outer - 2 * border);
        };
        FBox = FDesk.CreateWindow(FDesk.Root(), BoxLeft, BoxTop, inner(BoxWidth), inner(BoxHeight),
                                  border);
    }

    // Starts the preview in the box and waits for its window there.
    void StartPreview() {
        ASSERT_NO_FATAL_FAILURE(Start({"/p", std::to_string(FBox)}));
        ASSERT_TRUE(PollUntil(
            [this] {
                const std::vector<xcb_window_t> children = FDesk.Children(FBox);
                FChild =
                    children.empty() ? static_cast<xcb_window_t>(XCB_WINDOW_NONE) : children.back();
                return FChild != XCB_WINDOW_NONE && FDesk.Viewable(FChild);
            },
            WindowLimit))
            << "no preview window appears in the box";
    }

    // What the owner of the box may do to end the preview.
    void DestroyBox() { FDesk.Destroy(FBox); }
    void DestroyPreview() { FDesk.Destroy(FChild); }
    void ClosePreview() { FDesk.SendMessage(FChild, WM_CLOSE, 0, 0); }

    // What the box shows, outer rectangle and all.
    ScreenPixels GrabBox() { return FDesk.Grab(BoxLeft, BoxTop, BoxWidth, BoxHeight); }

    xcb_window_t FBox = XCB_WINDOW_NONE;
    xcb_window_t FChild = XCB_WINDOW_NONE;
};

class PreviewBoxTest : public PreviewTest, public ::testing::WithParamInterface<std::uint16_t> {};

// The preview window lies at the corner of the box's inside and has the
// box's outer size, so with a border it reaches past the box's inside.
TEST_P(PreviewBoxTest, WindowHasTheBoxsOuterSize) {
    MakeBox(GetParam());
    ASSERT_NO_FATAL_FAILURE(StartPreview());
    const auto geometry = FDesk.Geometry(FChild);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->Parent, FBox);
    EXPECT_EQ(geometry->X, 0);
    EXPECT_EQ(geometry->Y, 0);
    EXPECT_EQ(geometry->Width, BoxWidth);
    EXPECT_EQ(geometry->Height, BoxHeight);
    EXPECT_EQ(FDesk.Title(FChild), PreviewTitle);
}

INSTANTIATE_TEST_SUITE_P(Preview, PreviewBoxTest, ::testing::Values(0, 4),
                         [](const auto &testCase) {
                             return testCase.param == 0 ? std::string("WithoutBorder")
                                                        : std::string("WithBorder");
                         });

// At 96 dpi and at 192 dpi alike: the preview draws in the display's own
// pixels, whatever the toolkit's scaling.
class PreviewDensityTest : public PreviewTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PreviewDensityTest, ShowsThePictureShrunkAndMoving) {
    if (GetParam())
        FDesk.SetResources("Xft.dpi:\t192\n");
    StorePicture(PictureWidth, PictureHeight, PictureColour);
    MakeBox(0);
    ASSERT_NO_FATAL_FAILURE(StartPreview());
    const auto geometry = FDesk.Geometry(FChild);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->Width, BoxWidth);
    EXPECT_EQ(geometry->Height, BoxHeight);
    std::optional<ColourSpread> first;
    bool moved = false;
    const bool shrunk = PollUntil(
        [&] {
            const ColourSpread spread = SpreadOf(GrabBox(), PictureColour);
            if (spread.Width() != ShrunkWidth || spread.Height() != ShrunkHeight)
                return false;
            if (!first)
                first = spread;
            moved = spread.Left != first->Left || spread.Top != first->Top;
            return moved;
        },
        WindowLimit);
    EXPECT_TRUE(first) << "the picture never shows shrunk to " << ShrunkWidth << " x "
                       << ShrunkHeight;
    EXPECT_TRUE(shrunk && moved) << "the picture does not move";
}

INSTANTIATE_TEST_SUITE_P(Preview, PreviewDensityTest, ::testing::Bool(), [](const auto &testCase) {
    return std::string(testCase.param ? "At192Dpi" : "At96Dpi");
});

struct Ending {
    const char *name;
    std::function<void(PreviewTest &)> act;
};

void PrintTo(const Ending &ending, std::ostream *stream) {
    *stream << ending.name;
}

class PreviewEndTest : public PreviewTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(PreviewEndTest, EndsTheProcess) {
    MakeBox(0);
    ASSERT_NO_FATAL_FAILURE(StartPreview());
    GetParam().act(*this);
    EXPECT_EQ(ExitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Preview, PreviewEndTest,
    ::testing::Values(
        Ending{"DestroyingTheBox", [](PreviewTest &preview) { preview.DestroyBox(); }},
        Ending{"DestroyingThePreviewWindow",
               [](PreviewTest &preview) { preview.DestroyPreview(); }},
        Ending{"ClosingThePreviewWindow", [](PreviewTest &preview) { preview.ClosePreview(); }}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

// The preview is disabled: a click on it reaches the box, and the preview
// goes on until the box goes.
TEST_F(PreviewTest, ClickGoesToTheBox) {
    MakeBox(0);
    FDesk.Watch(FBox, XCB_EVENT_MASK_BUTTON_PRESS);
    ASSERT_NO_FATAL_FAILURE(StartPreview());
    FDesk.MovePointer(BoxLeft + BoxWidth / 2, BoxTop + BoxHeight / 2);
    FDesk.TapButton(1);
    EXPECT_TRUE(FDesk.WaitForEvent(
        [this](const xcb_generic_event_t &event) {
            if (event.response_type != XCB_BUTTON_PRESS)
                return false;
            return reinterpret_cast<const xcb_button_press_event_t &>(event).event == FBox;
        },
        WindowLimit))
        << "the box got no click";
    EXPECT_TRUE(StaysRunningFor(1s)) << "a click ended the preview";
    DestroyBox();
    EXPECT_EQ(ExitCode(), 0);
}

TEST_F(ShellTest, PreviewOfAWindowThatDoesNotExistEndsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(Start({"/p", MissingWindow}));
    EXPECT_EQ(ExitCode(), 0);
}

// The desktop is no preview box: nothing would ever end a preview there.
TEST_F(ShellTest, PreviewOfTheRootWindowEndsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(Start({"/p", std::to_string(FDesk.Root())}));
    EXPECT_EQ(ExitCode(), 0);
}

} // namespace
