// SPDX-License-Identifier: GPL-2.0-or-later
// The preview's window procedure on a window of its own: every message gets
// the default handling's answer, and closing or destroying ends the loop.
#include "shell/Preview.h"
#include "tests/support/Poll.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

constexpr char ProcedureClass[] = "PreviewProcedureTest";
constexpr auto ExposeLimit = std::chrono::seconds(10);

HWND MakeWindow() {
    WNDCLASSA windowClass;
    windowClass.lpfnWndProc = PreviewWndProc;
    windowClass.lpszClassName = ProcedureClass;
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, ProcedureClass, "Gleeframe", WS_POPUP | WS_VISIBLE, 0, 0, 152, 112, 0,
                           nullptr, nullptr, nullptr);
}

bool PaintDue(HWND window) {
    MSG msg;
    return PeekMessageA(&msg, window, WM_PAINT, WM_PAINT, PM_NOREMOVE) != FALSE;
}

bool QuitQueued() {
    MSG msg;
    return PeekMessageA(&msg, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE) && msg.wParam == 0;
}

// A window of ours answers WM_NCCREATE with the default TRUE; one that is
// gone answers nothing.
bool Exists(HWND window) {
    return SendMessageA(window, WM_NCCREATE, 0, 0) == TRUE;
}

TEST(PreviewProcedureTest, CreationAndPaintingGetTheDefaultHandling) {
    // Creation fails unless WM_NCCREATE is answered as the default does.
    const HWND window = MakeWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(PollUntil([&] { return PaintDue(window); }, ExposeLimit));
    const MSG paint{window, WM_PAINT, 0, 0, 0, {}};
    EXPECT_EQ(DispatchMessageA(&paint), 0);
    // The default handling validated the window.
    EXPECT_FALSE(PaintDue(window));
    EXPECT_FALSE(QuitQueued());
}

TEST(PreviewProcedureTest, CloseQueuesTheQuitAndDestroysTheWindow) {
    const HWND window = MakeWindow();
    ASSERT_NE(window, 0u);
    EXPECT_EQ(SendMessageA(window, WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(QuitQueued());
    EXPECT_FALSE(Exists(window));
}

TEST(PreviewProcedureTest, DestructionQueuesTheQuit) {
    const HWND window = MakeWindow();
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_TRUE(QuitQueued());
}

} // namespace
