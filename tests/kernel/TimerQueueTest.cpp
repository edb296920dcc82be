// SPDX-License-Identifier: GPL-2.0-or-later
// Timer-queue timers: called back once after their delay, by any loop that
// serves the application's events (a dialog's own loop included), and never
// once deleted.
#include "platform/kernel/TimerQueue.h"

#include "tests/support/GuiApplication.h"
#include "tests/support/Poll.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Records what a timer's callback was told and when, for tests that create timers, serve events
// and then inspect the record. Report fills it through the context pointer, so a record must
// outlive its timer. Nothing is called until an event loop runs, which lets a test delete a timer
// beforehand.
struct TimerReport {
    int calls = 0;
    BOOL timedOut = FALSE;
    std::chrono::steady_clock::time_point at;
};

void Report(void *context, BOOL timedOut) {
    auto *report = static_cast<TimerReport *>(context);
    ++report->calls;
    report->timedOut = timedOut;
    report->at = std::chrono::steady_clock::now();
}

TEST(TimerQueueTest, CallsBackOnceAfterItsDelayInAnyLoopAndNeverOnceDeleted) {
    EnsureGuiApplication();
    TimerReport due, deleted;
    HANDLE dueTimer = nullptr, deletedTimer = nullptr;
    // Taken before the timer is created, so the measured span cannot come out shorter than the
    // delay.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(CreateTimerQueueTimer(&dueTimer, nullptr, Report, &due, 100, 0, 0));
    // Due at 50 milliseconds, well within the loop's 400, so a deletion without effect would show
    // up as a call.
    ASSERT_TRUE(CreateTimerQueueTimer(&deletedTimer, nullptr, Report, &deleted, 50, 0, 0));
    EXPECT_TRUE(DeleteTimerQueueTimer(nullptr, deletedTimer, nullptr));
    EXPECT_FALSE(DeleteTimerQueueTimer(nullptr, deletedTimer, nullptr));

    // A loop of its own, as a modal dialog runs one.
    QEventLoop dialog;
    // Runs on well past the 100 milliseconds of the first timer, leaving time for an unwanted
    // second call.
    QTimer::singleShot(400, &dialog, &QEventLoop::quit);
    dialog.exec();
    EXPECT_EQ(due.calls, 1);
    EXPECT_TRUE(due.timedOut);
    EXPECT_GE(due.at - start, 100ms);
    EXPECT_EQ(deleted.calls, 0);
    // A timer that has fired keeps its handle until it is deleted, so this still succeeds.
    EXPECT_TRUE(DeleteTimerQueueTimer(nullptr, dueTimer, nullptr));
}

TEST(TimerQueueTest, RefusesWhatItDoesNotMake) {
    EnsureGuiApplication();
    int notAnObject = 0;
    HANDLE timer = nullptr;
    TimerReport report;
    // Refused in turn: a repeating timer (period 10), no place to store the handle, and no
    // callback.
    EXPECT_FALSE(CreateTimerQueueTimer(&timer, nullptr, Report, &report, 10, 10, 0));
    EXPECT_FALSE(CreateTimerQueueTimer(nullptr, nullptr, Report, &report, 10, 0, 0));
    EXPECT_FALSE(CreateTimerQueueTimer(&timer, nullptr, nullptr, &report, 10, 0, 0));
    EXPECT_FALSE(DeleteTimerQueueTimer(nullptr, reinterpret_cast<HANDLE>(&notAnObject), nullptr));
    EXPECT_FALSE(DeleteTimerQueueTimer(nullptr, nullptr, nullptr));
}

} // namespace
