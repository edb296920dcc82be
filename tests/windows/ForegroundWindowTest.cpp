// SPDX-License-Identifier: GPL-2.0-or-later
// GetForegroundWindow against a real X server, with and without a window
// manager's answer on the root.
#include "platform/windows/User.h"
#include "tests/support/TestDesk.h"
#include "tests/support/Xvfb.h"

#include <gtest/gtest.h>

namespace {

class ForegroundWindowTest : public XvfbTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(XvfbTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(FDesk.Connect());
        FTopLevel = FDesk.CreateWindow(FDesk.Root());
        FChild = FDesk.CreateWindow(FTopLevel);
        FGrandchild = FDesk.CreateWindow(FChild);
    }

    TestDesk FDesk;
    xcb_window_t FTopLevel = XCB_WINDOW_NONE;
    xcb_window_t FChild = XCB_WINDOW_NONE;
    xcb_window_t FGrandchild = XCB_WINDOW_NONE;
};

TEST_F(ForegroundWindowTest, DesktopWindowIsTheRoot) {
    EXPECT_EQ(GetDesktopWindow(), FDesk.Root());
}

// Without a window manager the focus decides, taken up to its top-level window.
TEST_F(ForegroundWindowTest, FollowsInputFocusToItsTopLevelWindow) {
    struct Case {
        const char *focus;
        xcb_window_t focusWindow;
        HWND expected;
    };
    const Case cases[] = {
        {"a window two levels inside a top-level", FGrandchild, FTopLevel},
        {"a window directly inside a top-level", FChild, FTopLevel},
        {"the top-level window itself", FTopLevel, FTopLevel},
        {"the root", FDesk.Root(), 0},
        {"no window", XCB_NONE, 0},
        {"the pointer root", XCB_INPUT_FOCUS_POINTER_ROOT, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.focus);
        FDesk.Focus(c.focusWindow);
        EXPECT_EQ(GetForegroundWindow(), c.expected);
    }
}

// A window manager's _NET_ACTIVE_WINDOW wins over the focus, even when it says None.
TEST_F(ForegroundWindowTest, PrefersActiveWindowPublishedOnRoot) {
    const xcb_window_t other = FDesk.CreateWindow(FDesk.Root());
    FDesk.Focus(FGrandchild);
    struct Case {
        const char *published;
        xcb_window_t window;
        xcb_atom_t type;
        HWND expected;
    };
    const Case cases[] = {
        {"another top-level window", other, XCB_ATOM_WINDOW, other},
        {"None", XCB_NONE, XCB_ATOM_WINDOW, 0},
        {"a value that is not of type WINDOW", other, XCB_ATOM_CARDINAL, FTopLevel},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.published);
        FDesk.PublishActiveWindow(c.window, c.type);
        EXPECT_EQ(GetForegroundWindow(), c.expected);
    }
}

} // namespace
