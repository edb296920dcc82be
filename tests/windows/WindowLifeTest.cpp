// SPDX-License-Identifier: GPL-2.0-or-later
// Creating, painting and destroying top-level windows of a registered class.
#include "tests/windows/WindowFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

// Follows windows from creation to destruction by comparing the recorded messages with the
// expected sequence, and by asking the X server over a second connection what it really holds.
// Tests that need a misbehaving window procedure install a function in Answer() before creating
// the window, since WM_NCCREATE and WM_CREATE arrive during the creation call. Paints arrive only
// while messages are fetched, so tests that expect one pump until the log shows it. Failed
// creations are covered by a table of cases, each with the exact messages it may cause.
constexpr int Left = 30;
constexpr int Top = 40;
constexpr int Width = 120;
constexpr int Height = 80;
constexpr LRESULT CreationRefused = -1;

HWND CreateTopLevel(DWORD style) {
    return CreateWindowExA(0, RecordingClass, "Test", style, Left, Top, Width, Height, 0, nullptr,
                           nullptr, nullptr);
}

std::vector<UINT> Messages() {
    std::vector<UINT> messages;
    for (const Logged &entry : Log())
        messages.push_back(entry.Message);
    return messages;
}

using WindowLifeTest = WindowTest;

TEST_F(WindowLifeTest, WindowIsCreatedPaintedAndClosedByTheDefaultHandling) {
    // Class names are matched without regard to case.
    const HWND window = CreateWindowExA(0, "TESTWINDOW", "Test", WS_POPUP | WS_VISIBLE, Left, Top,
                                        Width, Height, 0, nullptr, nullptr, nullptr);
    ASSERT_NE(window, 0u);
    // Both are sent within CreateWindowExA itself; the paint waits until messages are fetched.
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_NCCREATE, WM_CREATE}));
    const auto geometry = FDesk.Geometry(window);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->Parent, FDesk.Root());
    EXPECT_EQ(geometry->X, Left);
    EXPECT_EQ(geometry->Y, Top);
    EXPECT_EQ(geometry->Width, Width);
    EXPECT_EQ(geometry->Height, Height);

    ASSERT_TRUE(PumpUntil([] { return Count(WM_PAINT) > 0; }));
    const auto paint = std::find(Log().begin(), Log().end(), Logged{window, WM_PAINT, 0, 0});
    // Something must precede the paint, or paint - 1 below would step before the start of the log.
    ASSERT_NE(paint, Log().begin());
    EXPECT_EQ(*(paint - 1), (Logged{window, WM_ERASEBKGND, 0, 0}));

    Log().clear();
    EXPECT_EQ(SendMessageA(window, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
    // The default handling of WM_CLOSE has already destroyed the window, so destroying it again
    // fails.
    EXPECT_EQ(DestroyWindow(window), FALSE);
    // The other connection may still see the window for a moment, hence the polling instead of a
    // single check.
    EXPECT_TRUE(PumpUntil([&] { return !FDesk.Geometry(window); }));
}

TEST_F(WindowLifeTest, PaintComesAgainUntilTheWindowIsValidated) {
    // Paints answered without the default handling leave the window invalid.
    // More of them come than the server sends exposures (one or two).
    constexpr std::size_t Swallowed = 5;
    Answer() = [](HWND, UINT message) -> std::optional<LRESULT> {
        // The paint being answered is already in the log, so paints 1 to 5 are swallowed and the
        // sixth reaches the default handling, which validates the window.
        if (message == WM_PAINT && Count(WM_PAINT) <= Swallowed)
            return 0;
        return std::nullopt;
    };
    ASSERT_NE(CreateTopLevel(WS_POPUP | WS_VISIBLE), 0u);
    ASSERT_TRUE(PumpUntil([] { return Count(WM_PAINT) > Swallowed; }));
    // The background is erased once per exposure, not once per paint.
    EXPECT_GE(Count(WM_ERASEBKGND), 1u);
    EXPECT_LT(Count(WM_ERASEBKGND), Swallowed);
}

TEST_F(WindowLifeTest, WindowWithoutWsVisibleStaysHidden) {
    const HWND window = CreateTopLevel(WS_POPUP);
    ASSERT_NE(window, 0u);
    // A paint would come only after the window had been shown.
    const HWND shown = CreateTopLevel(WS_POPUP | WS_VISIBLE);
    // The absence of a paint cannot be waited for, so the paint of the window created later marks
    // the moment at which the hidden one is judged.
    ASSERT_TRUE(PumpUntil([&] {
        return std::find(Log().begin(), Log().end(), Logged{shown, WM_PAINT, 0, 0}) != Log().end();
    }));
    EXPECT_EQ(std::find(Log().begin(), Log().end(), Logged{window, WM_PAINT, 0, 0}), Log().end());
}

enum class ParentKind { None, Missing };

struct FailedCreation {
    std::string Name;
    const char *ClassName;
    DWORD Style;
    ParentKind Parent;
    UINT RefusedMessage; // answered with Refusal; 0: none refused
    LRESULT Refusal;
    std::vector<UINT> Expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages
// instead of raw bytes.
void PrintTo(const FailedCreation &row, std::ostream *out) {
    *out << row.Name;
}

class CreationFailureTest : public WindowTest,
                            public ::testing::WithParamInterface<FailedCreation> {};

TEST_P(CreationFailureTest, CreateWindowAnswersZero) {
    const FailedCreation &row = GetParam();
    HWND parent = 0;
    if (row.Parent == ParentKind::Missing) {
        // The window is made and destroyed again over the other connection, which leaves a nonzero
        // handle that names no window.
        parent = FDesk.CreateWindow(FDesk.Root(), 0, 0, Width, Height, 0);
        FDesk.Destroy(parent);
    }
    Answer() = [&](HWND, UINT message) -> std::optional<LRESULT> {
        if (message == row.RefusedMessage)
            return row.Refusal;
        return std::nullopt;
    };
    EXPECT_EQ(CreateWindowExA(0, row.ClassName, "Test", row.Style, 0, 0, Width, Height, parent,
                              nullptr, nullptr, nullptr),
              0u);
    EXPECT_EQ(Messages(), row.Expected);
}

// The expected messages show how far each creation got. The first four rows fail before any
// message is sent. Refusing WM_NCCREATE ends the creation after that one message, while refusing
// WM_CREATE with -1 also brings WM_DESTROY, as the window had already passed WM_NCCREATE.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreationFailureTest,
    ::testing::Values(
        FailedCreation{"UnknownClass", "NoSuchClass", WS_POPUP, ParentKind::None, 0, 0, {}},
        FailedCreation{"ChildWithoutParent", RecordingClass, WS_CHILD, ParentKind::None, 0, 0, {}},
        FailedCreation{
            "ChildOfMissingWindow", RecordingClass, WS_CHILD, ParentKind::Missing, 0, 0, {}},
        FailedCreation{
            "OwnedByMissingWindow", RecordingClass, WS_POPUP, ParentKind::Missing, 0, 0, {}},
        FailedCreation{"NcCreateRefused",
                       RecordingClass,
                       WS_POPUP,
                       ParentKind::None,
                       WM_NCCREATE,
                       FALSE,
                       {WM_NCCREATE}},
        FailedCreation{"CreateRefused",
                       RecordingClass,
                       WS_POPUP,
                       ParentKind::None,
                       WM_CREATE,
                       CreationRefused,
                       {WM_NCCREATE, WM_CREATE, WM_DESTROY}}),
    [](const auto &test) { return test.param.Name; });

TEST_F(WindowLifeTest, ClassNameIsRegisteredOnceWhateverItsCase) {
    WNDCLASSA again;
    again.lpfnWndProc = &DefWindowProcA;
    again.lpszClassName = "testWINDOW";
    EXPECT_EQ(RegisterClassA(&again), 0);
    // The same structure registers under a free name, so it was the name that made the call above
    // fail.
    again.lpszClassName = "OtherWindow";
    EXPECT_NE(RegisterClassA(&again), 0);
}

} // namespace
