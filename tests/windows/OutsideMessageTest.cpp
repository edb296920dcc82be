// SPDX-License-Identifier: GPL-2.0-or-later
// Messages from other processes: only those another process may send reach
// a window's procedure, whatever further words the sender adds.
#include "tests/windows/WindowFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr UINT OwnMessage = 0x0401;
constexpr UINT RegisteredMessage = 0xC123;
// What a procedure would follow if it took the parameter for a pointer.
constexpr LPARAM MadeUpPointer = 0x41414141;

using OutsideMessageTest = WindowTest;

TEST_F(OutsideMessageTest, OnlyWhatAnotherProcessMaySendReachesTheProcedure) {
    const HWND window = CreateWindowExA(0, RecordingClass, "Test", WS_POPUP | WS_VISIBLE, 0, 0, 100,
                                        80, 0, nullptr, nullptr, nullptr);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(PumpUntil([] { return Count(WM_PAINT) > 0; }));
    Log().clear();
    const std::vector<Logged> dropped{
        {window, WM_NCCREATE, 0, MadeUpPointer},
        {window, WM_CREATE, 0, MadeUpPointer},
        {window, WM_DESTROY, 0, 0},
        {window, WM_SIZE, 0, 0x00100010},
        {window, WM_KEYDOWN, 'A', 1},
        {window, WM_LBUTTONDOWN, 0, 0},
        {window, WM_TIMER, 1, MadeUpPointer},
        {window, WM_SYSCOMMAND, SC_MINIMIZE, 0},
        // Past the last message number: not WM_CLOSE.
        {window, 0x10000 | WM_CLOSE, 0, 0},
    };
    const std::vector<Logged> delivered{
        {window, WM_SYSCOMMAND, SC_SCREENSAVE, 0},
        {window, OwnMessage, 5, -3},
        {window, RegisteredMessage, 1, 2},
        {window, WM_SYSCOMMAND, SC_CLOSE, 0},
    };
    // Each message as a send that waits for an answer would carry it.
    const xcb_window_t replyWindow = FDesk.CreateWindow(FDesk.Root(), 0, 0, 10, 10);
    std::uint32_t serial = 0;
    for (const auto *messages : {&dropped, &delivered}) {
        for (const Logged &sent : *messages)
            FDesk.SendMessage(window, sent.Message, static_cast<std::uint32_t>(sent.WParam),
                              static_cast<std::int32_t>(sent.LParam), replyWindow, ++serial);
    }
    // SC_CLOSE comes last: the default handling closes and destroys the window.
    ASSERT_TRUE(PumpUntil([] { return Count(WM_DESTROY) > 0; }));
    std::vector<Logged> expected = delivered;
    expected.push_back({window, WM_CLOSE, 0, 0});
    expected.push_back({window, WM_DESTROY, 0, 0});
    EXPECT_EQ(LogWithoutPainting(), expected);
}

} // namespace
