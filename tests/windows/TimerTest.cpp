// SPDX-License-Identifier: GPL-2.0-or-later
// SetTimer and KillTimer as the message loop delivers them.
#include "platform/windows/Window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Checks window and thread timers by letting real time pass, then fetching messages and looking at
// what was recorded. Record, a window procedure, and RecordThreadTick, a timer procedure, both
// append to the shared Ticks, which SetUp empties before each test. Time and delivery are kept
// apart: ServeFor lets timers fall due without fetching, and DispatchWaiting then delivers what is
// waiting, so a test can act in between. The last test uses a window class of its own and peeks
// for WM_TIMER instead of reading Ticks.
constexpr char TimerClass[] = "TimerTestWindow";
constexpr UINT FastMs = 5;

struct Tick {
    HWND window;
    UINT_PTR id;
};
std::vector<Tick> Ticks;

LRESULT Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER)
        Ticks.push_back({window, wParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

void RecordThreadTick(HWND window, UINT, UINT_PTR id, DWORD) {
    Ticks.push_back({window, id});
}

HWND MakeWindow() {
    WNDCLASSA windowClass;
    windowClass.lpfnWndProc = Record;
    windowClass.lpszClassName = TimerClass;
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, TimerClass, "", WS_POPUP, 0, 0, 10, 10, 0, nullptr, nullptr, nullptr);
}

// Lets the events of about a duration pass without fetching any message.
void ServeFor(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    // processEvents returns as soon as no event is pending, however long its time limit, so the
    // loop repeats it until the duration has passed.
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, milliseconds);
}

// Dispatches every message waiting now.
void DispatchWaiting() {
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Ticks.clear();
        FWindow = MakeWindow();
        ASSERT_NE(FWindow, 0u);
    }
    HWND FWindow = 0;
};

TEST_F(TimerTest, ATimerWaitingLongIsDueOnlyOnce) {
    ASSERT_EQ(SetTimer(FWindow, 7, FastMs, nullptr), 7u);
    // 20 * 5 = 100 ms cover about twenty periods, yet the unfetched timer must yield one tick, not
    // a backlog of twenty.
    ServeFor(20 * FastMs);
    DispatchWaiting();
    ASSERT_EQ(Ticks.size(), 1u);
    EXPECT_EQ(Ticks[0].window, FWindow);
    EXPECT_EQ(Ticks[0].id, 7u);
}

TEST_F(TimerTest, KillingStopsTheTimerAndDropsADueTick) {
    SetTimer(FWindow, 1, FastMs, nullptr);
    ServeFor(10 * FastMs);
    // By now a tick is due but unfetched; killing must remove it along with the timer, hence the
    // empty list below.
    EXPECT_TRUE(KillTimer(FWindow, 1));
    ServeFor(10 * FastMs);
    DispatchWaiting();
    EXPECT_TRUE(Ticks.empty());
    EXPECT_FALSE(KillTimer(FWindow, 1));
}

TEST_F(TimerTest, ThreadTimersGetIdsOfTheirOwnAndCallTheirProcedure) {
    const UINT_PTR first = SetTimer(0, 99, FastMs, RecordThreadTick);
    // Without a window the id 99 does not pick out an existing timer, so the same request must
    // make a second timer rather than reset the first.
    const UINT_PTR second = SetTimer(0, 99, FastMs, RecordThreadTick);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    ServeFor(10 * FastMs);
    DispatchWaiting();
    ASSERT_EQ(Ticks.size(), 2u);
    EXPECT_EQ(Ticks[0].window, 0u);
}

TEST_F(TimerTest, AForgedTimerMessageCallsNoProcedure) {
    // A WM_TIMER whose lParam names a procedure of no live timer goes to the
    // window's procedure instead.
    const MSG forged{FWindow, WM_TIMER, 3, reinterpret_cast<LPARAM>(&RecordThreadTick), 0, {}};
    DispatchMessageA(&forged);
    ASSERT_EQ(Ticks.size(), 1u);
    EXPECT_EQ(Ticks[0].window, FWindow);
}

TEST_F(TimerTest, TimersOfADestroyedWindowStop) {
    SetTimer(FWindow, 2, FastMs, nullptr);
    DestroyWindow(FWindow);
    ServeFor(10 * FastMs);
    DispatchWaiting();
    EXPECT_TRUE(Ticks.empty());
    EXPECT_EQ(SetTimer(FWindow, 2, FastMs, nullptr), 0u);
}

// A window whose creation is refused after its procedure set a timer.
LRESULT SetTimerAndRefuse(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        // The handle already takes a timer here, although CreateWindowExA will return 0 and its
        // caller never learns the handle.
        SetTimer(window, 3, FastMs, nullptr);
        return FALSE;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(TimerTest, TimersOfARefusedWindowStop) {
    WNDCLASSA windowClass;
    windowClass.lpfnWndProc = SetTimerAndRefuse;
    windowClass.lpszClassName = "RefusedTimerWindow";
    RegisterClassA(&windowClass);
    ASSERT_EQ(CreateWindowExA(0, windowClass.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, 0, nullptr,
                              nullptr, nullptr),
              0u);
    ServeFor(10 * FastMs);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, 0, WM_TIMER, WM_TIMER, PM_REMOVE));
}

} // namespace
