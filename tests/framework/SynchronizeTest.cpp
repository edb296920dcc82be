// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/framework/SysUtils.h"
#include "tests/framework/TestThreads.h"

#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <atomic>
#include <chrono>
#include <future>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Long enough for a call that is wrongly served without the loop to run.
constexpr auto GracePeriod = std::chrono::milliseconds(100);
// The expected counts {1, 2, 3} in the test below are written out for this value and must change
// with it.
constexpr int CallsPerLoop = 3;

// Where one synchronized call ran.
struct CallSite {
    std::thread::id thread;
    int loopLevel;
};

// Has to be called inside the synchronized call itself, since it reports the thread and loop depth
// of whoever runs it.
CallSite Here() {
    return {std::this_thread::get_id(), QThread::currentThread()->loopLevel()};
}

// The body's second call quits the loop, and it is made only after the first has returned, so exec
// ends only when both calls have been served.
TEST_F(UiThreadTest, CallWaitsUntilTheUiThreadProcessesEvents) {
    std::promise<void> calling;
    std::promise<void> returned;
    std::atomic<bool> ran = false;
    QEventLoop loop;
    BodyThread thread([&](BodyThread &self) {
        calling.set_value();
        self.Synchronize([&] { ran = true; });
        returned.set_value();
        self.Synchronize([&] { loop.quit(); });
    });
    thread.Start();

    // Starts the grace period once the thread is about to call, not while it is still starting.
    // Waiting on a future processes no Qt events, so the call must stay pending.
    calling.get_future().wait();
    std::future<void> callerReturned = returned.get_future();
    EXPECT_EQ(callerReturned.wait_for(GracePeriod), std::future_status::timeout);
    // A call run elsewhere would leave no loop to quit.
    ASSERT_FALSE(ran);
    loop.exec();
    // The body refers to locals of this test, so it must have finished before they are read or
    // destroyed.
    thread.WaitFor();
    EXPECT_TRUE(ran);
}

struct LoopCase {
    const char *name;
    LoopKind kind;
    // QThread::loopLevel inside a call this loop serves.
    int loopLevel;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const LoopCase &row, std::ostream *out) {
    *out << row.name;
}

class ServingLoopTest : public UiThreadTest, public ::testing::WithParamInterface<LoopCase> {};

// The vectors need no lock: sites grows on the UI thread while the caller is blocked, and the
// caller reads it only after Synchronize returns. If Synchronize returned early, the counts could
// differ from 1, 2, 3.
TEST_P(ServingLoopTest, RunsEachCallOnTheUiThreadWhileTheCallerWaits) {
    UiLoop loop(GetParam().kind);
    std::vector<CallSite> sites;
    // How many calls had run, as the caller saw it after each of its calls.
    std::vector<std::size_t> seenByCaller;
    BodyThread thread([&](BodyThread &self) {
        for (int call = 0; call < CallsPerLoop; ++call) {
            self.Synchronize([&] { sites.push_back(Here()); });
            seenByCaller.push_back(sites.size());
        }
        // Quit must run on the UI thread, so it is handed over like the other calls, after the
        // last of them.
        self.Synchronize([&] { loop.Quit(); });
    });
    // Starting the thread from begin matters for the modal loop: by then Run has set the function
    // that Quit calls.
    loop.Run([&] { thread.Start(); });
    thread.WaitFor();

    ASSERT_EQ(sites.size(), std::size_t{CallsPerLoop});
    for (const CallSite &site : sites) {
        EXPECT_EQ(site.thread, std::this_thread::get_id());
        EXPECT_EQ(site.loopLevel, GetParam().loopLevel);
    }
    EXPECT_EQ(seenByCaller, (std::vector<std::size_t>{1, 2, 3}));
}

// loopLevel counts running QEventLoops: one for the application's exec, two with a modal loop
// nested in it, and none where processEvents is called directly.
INSTANTIATE_TEST_SUITE_P(Loops, ServingLoopTest,
                         ::testing::Values(LoopCase{"Application", LoopKind::Application, 1},
                                           LoopCase{"Modal", LoopKind::Modal, 2},
                                           LoopCase{"WaitingForEvents", LoopKind::WaitingForEvents,
                                                    0}),
                         [](const auto &row) { return std::string(row.param.name); });

// The worker catches the error by its own type, which fails if it arrives as anything else. The
// second call then shows that the loop still serves calls after one has thrown, and it also ends
// the loop.
TEST_F(UiThreadTest, ErrorOfTheCallReachesTheCallerAndTheUiThreadCarriesOn) {
    QEventLoop loop;
    std::string caught;
    bool servedAfterError = false;
    BodyThread thread([&](BodyThread &self) {
        try {
            self.Synchronize([] { throw StepError("step failed"); });
        } catch (const StepError &error) {
            caught = error.what();
        }
        self.Synchronize([&] {
            servedAfterError = true;
            loop.quit();
        });
    });
    thread.Start();
    loop.exec();
    thread.WaitFor();

    EXPECT_EQ(caught, "step failed");
    EXPECT_TRUE(servedAfterError);
}

// No loop runs here, so a call that was queued would never be served. An error leaves Synchronize
// directly, too.
TEST_F(UiThreadTest, OnTheUiThreadTheCallRunsAtOnce) {
    BodyThread notStarted([](BodyThread &) {});
    std::thread::id ranOn;
    notStarted.Synchronize([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_THROW(notStarted.Synchronize([] { throw StepError("direct"); }), StepError);
}

// A thread that hands one call over and keeps what became of it.
struct RefusedCall {
    bool ran = false;
    std::string message;
    // Declared last so that it is destroyed first, while the members its body writes still exist.
    // The body captures this, so the object must stay where it was built.
    BodyThread thread{[this](BodyThread &self) {
        try {
            self.Synchronize([this] { ran = true; });
        } catch (const Exception &error) {
            message = error.Message();
        }
    }};
};

// Uses no fixture, so no application exists to serve the call; Synchronize has to raise instead of
// blocking, or WaitFor would never return.
TEST(SynchronizeWithoutApplication, RaisesOnTheCallerWithoutRunningTheCall) {
    RefusedCall call;
    call.thread.Start();
    call.thread.WaitFor();
    EXPECT_FALSE(call.ran);
    EXPECT_FALSE(call.message.empty());
}

// Drops every call handed to the UI thread undelivered, as destroying the
// application does with calls still queued, and ends the loop.
class CallDropper : public QObject {
public:
    explicit CallDropper(QEventLoop &loop) : FLoop(loop) {}

protected:
    // Qt delivers queued calls as MetaCall events. Returning true stops delivery, so the call is
    // discarded without running; other events pass through.
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() != QEvent::MetaCall)
            return false;
        FLoop.quit();
        return true;
    }

private:
    QEventLoop &FLoop;
};

TEST_F(UiThreadTest, CallThatIsDroppedRaisesOnTheCaller) {
    QEventLoop loop;
    CallDropper dropper(loop);
    // A filter on the application object sees events for the UI thread's other objects as well, so
    // the receiver need not be known. It is installed before the thread starts, so that the call
    // cannot slip past it.
    FApplication->installEventFilter(&dropper);
    RefusedCall call;
    call.thread.Start();
    loop.exec();
    call.thread.WaitFor();

    EXPECT_FALSE(call.ran);
    EXPECT_FALSE(call.message.empty());
}

} // namespace
