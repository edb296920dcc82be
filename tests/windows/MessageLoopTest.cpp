// SPDX-License-Identifier: GPL-2.0-or-later
// The message loop: posted messages, the quit message, and calls handed
// over by other threads while the UI thread waits in GetMessageA.
#include "platform/framework/Thread.h"
#include "tests/windows/WindowFixture.h"

#include <gtest/gtest.h>

namespace {

// Takes messages from the queue one at a time with GetMessageA and compares them with what was
// posted. Quitting shows as a FALSE result with the exit code in wParam. In the last test another
// thread does the posting, and the UI thread has to serve that thread's synchronized call from
// inside its wait.
constexpr UINT OwnMessage = 0x0401;
constexpr WPARAM OwnWParam = 5;
constexpr LPARAM OwnLParam = -3;
constexpr int ExitCode = 42;

// Created without WS_VISIBLE, so no WM_PAINT mixes with the posted messages that the tests expect
// next.
HWND CreateHidden() {
    return CreateWindowExA(0, RecordingClass, "Test", WS_POPUP, 0, 0, 10, 10, 0, nullptr, nullptr,
                           nullptr);
}

// A thread that posts a message to window and then ends the UI thread's
// loop through a synchronized call.
class PostingThread : public TThread {
public:
    explicit PostingThread(HWND window) : FWindow(window) {}

protected:
    // The order matters: the message is queued before the quit is asked for. PostQuitMessage ends
    // the loop of the thread that calls it, hence the detour through Synchronize.
    void Execute() override {
        PostMessageA(FWindow, OwnMessage, OwnWParam, OwnLParam);
        Synchronize([] { PostQuitMessage(ExitCode); });
    }

private:
    HWND FWindow;
};

using MessageLoopTest = WindowTest;

TEST_F(MessageLoopTest, PostedMessagesComeInOrderAndQuitEndsTheLoop) {
    const HWND window = CreateHidden();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(PostMessageA(window, OwnMessage, OwnWParam, OwnLParam));
    // Posted to no window, so it comes out of the queue with hwnd 0.
    ASSERT_TRUE(PostMessageA(0, OwnMessage + 1, 0, 0));
    PostQuitMessage(ExitCode);
    MSG msg;
    ASSERT_EQ(GetMessageA(&msg, 0, 0, 0), TRUE);
    EXPECT_EQ((Logged{msg.hwnd, msg.message, msg.wParam, msg.lParam}),
              (Logged{window, OwnMessage, OwnWParam, OwnLParam}));
    EXPECT_EQ(DispatchMessageA(&msg), 0);
    EXPECT_EQ(Log().back(), (Logged{window, OwnMessage, OwnWParam, OwnLParam}));
    ASSERT_EQ(GetMessageA(&msg, 0, 0, 0), TRUE);
    EXPECT_EQ(msg.hwnd, 0u);
    EXPECT_EQ(msg.message, OwnMessage + 1);
    EXPECT_EQ(GetMessageA(&msg, 0, 0, 0), FALSE);
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(ExitCode));
}

TEST_F(MessageLoopTest, WindowFilterPassesOtherMessagesBy) {
    const HWND first = CreateHidden();
    const HWND second = CreateHidden();
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    ASSERT_TRUE(PostMessageA(first, OwnMessage, 0, 0));
    ASSERT_TRUE(PostMessageA(second, OwnMessage + 1, 0, 0));
    MSG msg;
    // The filter skips the older message for the first window but leaves it queued, and the next
    // call, with a range of one message number, still finds it.
    ASSERT_EQ(GetMessageA(&msg, second, 0, 0), TRUE);
    EXPECT_EQ(msg.message, OwnMessage + 1);
    ASSERT_EQ(GetMessageA(&msg, 0, OwnMessage, OwnMessage), TRUE);
    EXPECT_EQ(msg.hwnd, first);
}

TEST_F(MessageLoopTest, WindowsThatAreNotOursAreRefused) {
    ASSERT_NE(CreateHidden(), 0u);
    const HWND foreign = FDesk.CreateWindow(FDesk.Root(), 0, 0, 10, 10, 0);
    MSG msg;
    // An error is -1, distinct from the FALSE that means quit.
    EXPECT_EQ(GetMessageA(&msg, foreign, 0, 0), -1);
    EXPECT_FALSE(PostMessageA(foreign, OwnMessage, 0, 0));
    EXPECT_EQ(SendMessageA(foreign, OwnMessage, 0, 0), 0);
    EXPECT_FALSE(DestroyWindow(foreign));
    // The refused DestroyWindow has left the foreign window standing.
    EXPECT_TRUE(FDesk.Geometry(foreign));
}

TEST_F(MessageLoopTest, OtherThreadsAreServedWhileGetMessageWaits) {
    const HWND window = CreateHidden();
    ASSERT_NE(window, 0u);
    PostingThread thread(window);
    thread.Start();
    MSG msg;
    ASSERT_EQ(GetMessageA(&msg, 0, 0, 0), TRUE);
    EXPECT_EQ((Logged{msg.hwnd, msg.message, msg.wParam, msg.lParam}),
              (Logged{window, OwnMessage, OwnWParam, OwnLParam}));
    EXPECT_EQ(GetMessageA(&msg, 0, 0, 0), FALSE);
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(ExitCode));
    // The thread object lives on this stack and must not go before Execute has ended.
    thread.WaitFor();
}

} // namespace
