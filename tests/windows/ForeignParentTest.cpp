// SPDX-License-Identifier: GPL-2.0-or-later
// Child windows inside a window of another process, as the preview makes
// them: placement, rectangles, destruction from outside, messages from
// other processes and immediate drawing.
#include "platform/framework/Graphics.h"
#include "tests/support/Poll.h"
#include "tests/windows/WindowFixture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr std::int16_t BoxLeft = 100;
constexpr std::int16_t BoxTop = 200;
constexpr std::uint16_t BoxWidth = 152;
constexpr std::uint16_t BoxHeight = 112;
constexpr DWORD PreviewStyle = WS_CHILD | WS_VISIBLE | WS_DISABLED;
constexpr UINT OwnMessage = 0x0401;
constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t Red = 0xFF0000;
constexpr TColor RedColour = 0x0000FF;
constexpr auto ScreenLimit = std::chrono::seconds(20);

// Holds the edges of a RECT with a comparison, so one EXPECT_EQ checks all four. Right and Bottom
// lie just past the last pixel.
struct Rectangle {
    LONG Left, Top, Right, Bottom;
    bool operator==(const Rectangle &) const = default;
};

// Uses EXPECT because a fatal assertion cannot stand in a function that returns a value.
Rectangle WindowRect(HWND window) {
    RECT rect;
    EXPECT_TRUE(GetWindowRect(window, &rect));
    return Rectangle{rect.left, rect.top, rect.right, rect.bottom};
}

HWND CreateChild(HWND parent, int x, int y, int width, int height) {
    return CreateWindowExA(0, RecordingClass, "Preview", PreviewStyle, x, y, width, height, parent,
                           nullptr, nullptr, nullptr);
}

class ForeignParentTest : public WindowTest {
protected:
    // The border is added around BoxWidth by BoxHeight, and BoxLeft and BoxTop place its outer
    // corner.
    void MakeBox(std::uint16_t border) {
        FBox = FDesk.CreateWindow(FDesk.Root(), BoxLeft, BoxTop, BoxWidth, BoxHeight, border);
    }

    // The preview's child: over the whole box, shown on the screen.
    HWND MakeExposedChild() {
        MakeBox(0);
        const HWND child = CreateChild(FBox, 0, 0, BoxWidth, BoxHeight);
        EXPECT_NE(child, 0u);
        EXPECT_TRUE(PumpUntil([] { return Count(WM_PAINT) > 0; }));
        return child;
    }

    xcb_window_t FBox = XCB_WINDOW_NONE;
};

struct Placement {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string Name;
    std::uint16_t Border;
    int X;
    int Y;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const Placement &row, std::ostream *out) {
    *out << row.Name;
}

class ChildPlacementTest : public ForeignParentTest,
                           public ::testing::WithParamInterface<Placement> {};

TEST_P(ChildPlacementTest, ChildLiesInTheForeignWindowWhereAsked) {
    const Placement &row = GetParam();
    MakeBox(row.Border);
    const LONG border = row.Border;
    const Rectangle box = WindowRect(FBox);
    // The window rectangle includes the border on both sides. With border 4 it runs from 100, 200
    // to 260, 320, which makes the child below 160 by 120.
    EXPECT_EQ(box, (Rectangle{BoxLeft, BoxTop, BoxLeft + BoxWidth + 2 * border,
                              BoxTop + BoxHeight + 2 * border}));
    // The preview sizes its child after the box's outer rectangle.
    const int width = box.Right - box.Left;
    const int height = box.Bottom - box.Top;
    const HWND child = CreateChild(FBox, row.X, row.Y, width, height);
    ASSERT_NE(child, 0u);
    const auto geometry = FDesk.Geometry(child);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->Parent, FBox);
    EXPECT_EQ(geometry->X, row.X);
    EXPECT_EQ(geometry->Y, row.Y);
    EXPECT_EQ(geometry->Width, width);
    EXPECT_EQ(geometry->Height, height);
    // A child's position counts from inside the parent's border: with border 4 and offset 0 the
    // child starts at 104, 204, with border 0 and offset 7, 5 at 107, 205.
    const LONG left = BoxLeft + border + row.X;
    const LONG top = BoxTop + border + row.Y;
    EXPECT_EQ(WindowRect(child), (Rectangle{left, top, left + width, top + height}));
}

INSTANTIATE_TEST_SUITE_P(Cases, ChildPlacementTest,
                         ::testing::Values(Placement{"AtOriginWithoutBorder", 0, 0, 0},
                                           Placement{"AtOriginWithBorder", 4, 0, 0},
                                           Placement{"Offset", 0, 7, 5}),
                         [](const auto &test) { return test.param.Name; });

TEST_F(ForeignParentTest, RectangleOfAMissingWindowIsRefused) {
    MakeBox(0);
    // The server has finished the destruction when this returns, so the next call asks about a
    // window that is surely gone.
    FDesk.Destroy(FBox);
    RECT rect;
    EXPECT_FALSE(GetWindowRect(FBox, &rect));
}

enum class Destroyed { Parent, Child };

void PrintTo(Destroyed destroyed, std::ostream *out) {
    *out << (destroyed == Destroyed::Parent ? "Parent" : "Child");
}

class OutsideDestructionTest : public ForeignParentTest,
                               public ::testing::WithParamInterface<Destroyed> {};

TEST_P(OutsideDestructionTest, ChildGetsWmDestroyOnce) {
    const HWND child = MakeExposedChild();
    // The X server destroys the children along with their parent, so in both cases the child goes
    // without this process having asked for it.
    FDesk.Destroy(GetParam() == Destroyed::Parent ? FBox : child);
    ASSERT_TRUE(PumpUntil([] { return Count(WM_DESTROY) > 0; }));
    // Both destruction notices of a destroyed parent have been served by now.
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    EXPECT_EQ(Count(WM_DESTROY), 1u);
    // WM_DESTROY is the last message the procedure sees, and from then on the handle is refused by
    // the calls below.
    EXPECT_EQ(Log().back(), (Logged{child, WM_DESTROY, 0, 0}));
    EXPECT_FALSE(DestroyWindow(child));
    EXPECT_EQ(GetDC(child), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, OutsideDestructionTest,
                         ::testing::Values(Destroyed::Parent, Destroyed::Child),
                         [](const auto &test) {
                             return test.param == Destroyed::Parent ? "Parent" : "Child";
                         });

TEST_F(ForeignParentTest, ProcessMessageArrivesAsSentToTheWindow) {
    const HWND child = MakeExposedChild();
    Log().clear();
    FDesk.SendMessage(child, OwnMessage, 5, -3);
    FDesk.SendMessage(child, WM_CLOSE, 0, 0);
    ASSERT_TRUE(PumpUntil([] { return Count(WM_DESTROY) > 0; }));
    // The own message keeps its negative lParam and its place before WM_CLOSE, whose default
    // handling destroys the window and so adds the WM_DESTROY.
    EXPECT_EQ(LogWithoutPainting(),
              (std::vector<Logged>{
                  {child, OwnMessage, 5, -3}, {child, WM_CLOSE, 0, 0}, {child, WM_DESTROY, 0, 0}}));
    // The destruction is seen over another connection, so it may show there a little later than
    // the WM_DESTROY here.
    EXPECT_TRUE(PumpUntil([&] { return !FDesk.Geometry(child); }));
    EXPECT_TRUE(FDesk.Geometry(FBox));
}

TEST_F(ForeignParentTest, WindowManagersCloseRequestArrivesAsWmClose) {
    // A popup on the root rather than a child, since close requests of a window manager go to
    // top-level windows.
    const HWND window = CreateWindowExA(0, RecordingClass, "Test", WS_POPUP | WS_VISIBLE, 0, 0,
                                        BoxWidth, BoxHeight, 0, nullptr, nullptr, nullptr);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(PumpUntil([] { return Count(WM_PAINT) > 0; }));
    Log().clear();
    FDesk.RequestClose(window);
    ASSERT_TRUE(PumpUntil([] { return Count(WM_DESTROY) > 0; }));
    EXPECT_EQ(LogWithoutPainting(),
              (std::vector<Logged>{{window, WM_CLOSE, 0, 0}, {window, WM_DESTROY, 0, 0}}));
}

TEST_F(ForeignParentTest, DrawingOnTheWindowsContextShowsAtOnce) {
    const HWND child = MakeExposedChild();
    const HDC dc = GetDC(child);
    ASSERT_NE(dc, nullptr);
    Log().clear();
    TCanvas canvas;
    canvas.SetHandle(dc);
    canvas.Brush.Color = RedColour;
    canvas.FillRect(Rect(10, 20, 30, 25));
    // No message is dispatched from here on, only the application's events
    // are served: the fill reaches the screen by itself.
    ServeUntil([&] { return FDesk.RootPixel(BoxLeft + 29, BoxTop + 24) == Red; }, ScreenLimit);
    EXPECT_EQ(FDesk.RootPixel(BoxLeft + 29, BoxTop + 24), Red);
    EXPECT_EQ(FDesk.RootPixel(BoxLeft + 10, BoxTop + 20), Red);
    EXPECT_EQ(FDesk.RootPixel(BoxLeft + 30, BoxTop + 24), Black);
    EXPECT_EQ(FDesk.RootPixel(BoxLeft + 29, BoxTop + 25), Black);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(ReleaseDC(FBox, dc), 0);
    EXPECT_EQ(ReleaseDC(child, dc), 1);
}

} // namespace
