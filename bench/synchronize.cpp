// SPDX-License-Identifier: GPL-2.0-or-later
// The round trip of TThread::Synchronize against a bare mutex and
// condition-variable ping-pong between two threads, in one run.
//
// The measuring thread is a worker and the main thread is the UI thread in
// the application's own event loop, as with the animation's pacing thread:
// each iteration is one call handed to the UI thread and waited for.
#include "bench/MedianReporter.h"
#include "platform/framework/Thread.h"
#include "platform/windows/Display.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// A thread object that is never started: the benchmark's thread uses its
// hand-off directly.
class HandOff : public TThread {
public:
    using TThread::Synchronize;

protected:
    void Execute() override {}
};

void SynchronizeRoundTrip(benchmark::State &state) {
    HandOff handOff;
    std::int64_t served = 0;
    const std::function<void()> step = [&served] { ++served; };
    for (auto _ : state)
        handOff.Synchronize(step);
    benchmark::DoNotOptimize(served);
}
BENCHMARK(SynchronizeRoundTrip)->UseRealTime();

// A partner thread that answers each request: one request and its answer
// are one round trip, as with a step handed over and waited for.
class PingPong {
public:
    PingPong() : FPartner([this] { Answer(); }) {}
    PingPong(const PingPong &) = delete;
    PingPong &operator=(const PingPong &) = delete;
    ~PingPong() {
        {
            const std::lock_guard lock(FMutex);
            FQuit = true;
        }
        FRequested.notify_one();
        FPartner.join();
    }

    void RoundTrip() {
        std::unique_lock lock(FMutex);
        ++FRequests;
        FRequested.notify_one();
        FAnswered.wait(lock, [this] { return FAnswers == FRequests; });
    }

private:
    void Answer() {
        std::unique_lock lock(FMutex);
        for (;;) {
            FRequested.wait(lock, [this] { return FQuit || FAnswers < FRequests; });
            if (FQuit)
                return;
            ++FAnswers;
            FAnswered.notify_one();
        }
    }

    std::mutex FMutex;
    std::condition_variable FRequested;
    std::condition_variable FAnswered;
    std::uint64_t FRequests = 0;
    std::uint64_t FAnswers = 0;
    bool FQuit = false;
    std::thread FPartner;
};

void ConditionVariableRoundTrip(benchmark::State &state) {
    PingPong pingPong;
    for (auto _ : state)
        pingPong.RoundTrip();
}
BENCHMARK(ConditionVariableRoundTrip)->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    // Headless unless a platform is chosen: the hand-off needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The same Qt services as the program's own application object.
    ChooseQtServices();
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    MedianReporter reporter;
    std::thread measuring([&] {
        benchmark::RunSpecifiedBenchmarks(&reporter);
        QMetaObject::invokeMethod(&application, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    QCoreApplication::exec();
    measuring.join();
    reporter.PrintRatio("Synchronize / condition-variable round trip", "SynchronizeRoundTrip",
                        "ConditionVariableRoundTrip");
    benchmark::Shutdown();
    return 0;
}
