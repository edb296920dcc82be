// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/framework/TestThreads.h"

#include <QEventLoop>
#include <atomic>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

namespace {

TEST_F(UiThreadTest, StopRequestedOnTheUiThreadReachesTheThread) {
    QEventLoop loop;
    std::promise<void> calling;
    int calls = 0;
    BodyThread thread([&](BodyThread &self) {
        calling.set_value();
        do {
            self.Synchronize([&] { ++calls; });
        } while (!self.StopRequested());
        self.Synchronize([&] { loop.quit(); });
    });
    EXPECT_FALSE(thread.StopRequested());
    thread.Start();

    calling.get_future().wait();
    // The thread is blocked in its first call, which only this thread can
    // serve: a RequestStop that waited for the thread would never return.
    thread.RequestStop();
    EXPECT_TRUE(thread.StopRequested());
    loop.exec();
    thread.WaitFor();
    EXPECT_EQ(calls, 1);
}

// Keeps no state of its own: its body is still running when the base
// destructor stops it, after the derived part has gone.
class PollingThread : public TThread {
public:
    static inline std::atomic<bool> Running = false;

protected:
    void Execute() override {
        Running = true;
        Running.notify_all();
        while (!StopRequested())
            std::this_thread::yield();
        Running = false;
    }
};

TEST(ThreadLifetime, DestroyingARunningThreadStopsItAndWaitsForIt) {
    auto thread = std::make_unique<PollingThread>();
    thread->Start();
    // Once the body runs, the call of Execute no longer needs the derived part.
    PollingThread::Running.wait(false);
    thread.reset();
    EXPECT_FALSE(PollingThread::Running);
}

// How a thread that frees itself ended, as its destructor saw it.
struct Ending {
    std::thread::id executeThread;
    std::thread::id destructorThread;
    bool executeDone;
};

class SelfFreeingThread : public TThread {
public:
    SelfFreeingThread(bool throws, std::promise<Ending> &ended) : FThrows(throws), FEnded(ended) {}
    ~SelfFreeingThread() override {
        FEnded.set_value({FExecuteThread, std::this_thread::get_id(), FExecuteDone});
    }

protected:
    void Execute() override {
        FExecuteThread = std::this_thread::get_id();
        FExecuteDone = true;
        if (FThrows)
            throw StepError("body failed");
    }

private:
    bool FThrows;
    std::promise<Ending> &FEnded;
    std::thread::id FExecuteThread;
    bool FExecuteDone = false;
};

struct EndingCase {
    const char *name;
    bool throws;
};

void PrintTo(const EndingCase &row, std::ostream *out) {
    *out << row.name;
}

class FreeOnTerminateTest : public ::testing::TestWithParam<EndingCase> {};

TEST_P(FreeOnTerminateTest, DeletesItselfOnItsOwnThreadAfterExecute) {
    std::promise<Ending> ended;
    auto *thread = new SelfFreeingThread(GetParam().throws, ended);
    thread->SetFreeOnTerminate(true);
    thread->Start();

    const Ending ending = ended.get_future().get();
    EXPECT_TRUE(ending.executeDone);
    EXPECT_EQ(ending.destructorThread, ending.executeThread);
    EXPECT_NE(ending.destructorThread, std::this_thread::get_id());
}

INSTANTIATE_TEST_SUITE_P(Bodies, FreeOnTerminateTest,
                         ::testing::Values(EndingCase{"Returns", false},
                                           EndingCase{"Throws", true}),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
