// SPDX-License-Identifier: GPL-2.0-or-later
// The pacing loop on a real UI-thread event loop: steps one at a time on the
// UI thread, pauses, stopping, and the animation freeing itself.
#include "saver/savBase.h"
#include "tests/support/GuiApplication.h"
#include "tests/support/Poll.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>

namespace {

// What the test sees of an animation that frees itself.
struct Observations {
    std::atomic<int> steps{0};
    std::atomic<bool> stepOffUiThread{false};
    std::atomic<bool> finished{false};
    std::atomic<bool> snapshotAtFinish{false};
    std::atomic<bool> destroyed{false};
    std::atomic<bool> destroyedOffUiThread{false};
    // Runs on the UI thread inside each step, with the step's number.
    std::function<void(int)> onStep;
};

class CountingAnimation : public TSaverBasics {
public:
    static CountingAnimation *Start(TCanvas *canvas, std::int32_t delay, Observations &seen) {
        std::unique_ptr<CountingAnimation> animation(new CountingAnimation(canvas, delay, seen));
        CountingAnimation *reference = animation.get();
        Launch(std::move(animation));
        return reference;
    }
    ~CountingAnimation() override {
        FSeen.destroyedOffUiThread = QThread::currentThread() != qApp->thread();
        FSeen.destroyed = true;
    }

private:
    CountingAnimation(TCanvas *canvas, std::int32_t delay, Observations &seen)
        : TSaverBasics(canvas, Rect(0, 0, 152, 112)), FSeen(seen) {
        FDelay = delay;
    }
    void AStep() override {
        FSeen.stepOffUiThread = FSeen.stepOffUiThread || QThread::currentThread() != qApp->thread();
        const int step = ++FSeen.steps;
        if (FSeen.onStep)
            FSeen.onStep(step);
    }
    void Finish() override {
        FSeen.snapshotAtFinish = FSnapshot != nullptr;
        FSeen.finished = true;
    }

    Observations &FSeen;
};

constexpr std::chrono::seconds ServeLimit{20};

class PacingLoopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureGuiApplication(); }
    void TearDown() override {
        EXPECT_TRUE(ServeUntil([&] { return FSeen.destroyed.load(); }, ServeLimit))
            << "the animation did not free itself";
    }

    TBitmap FSurface;
    Observations FSeen;
};

TEST_F(PacingLoopTest, NoPauseAtZeroOrBelowAndStepsRunOnTheUiThread) {
    for (std::int32_t delay : {0, -1000}) {
        Observations seen;
        CountingAnimation *animation = nullptr;
        seen.onStep = [&](int step) {
            if (step == 3)
                animation->RequestStop();
        };
        animation = CountingAnimation::Start(&FSurface.Canvas(), delay, seen);
        EXPECT_TRUE(ServeUntil([&] { return seen.destroyed.load(); }, ServeLimit))
            << "delay " << delay;
        EXPECT_EQ(seen.steps, 3);
        EXPECT_FALSE(seen.stepOffUiThread);
        EXPECT_TRUE(seen.destroyedOffUiThread) << "it frees itself on its own thread";
    }
    FSeen.destroyed = true;
}

// Requests the stop when the next step's hand-off reaches the UI thread, so
// that step is already pending.
class StopOnNextHandOff : public QObject {
public:
    explicit StopOnNextHandOff(TThread *thread) : FThread(thread) {}
    bool eventFilter(QObject *, QEvent *event) override {
        if (FThread && event->type() == QEvent::MetaCall) {
            FThread->RequestStop();
            FThread = nullptr;
        }
        return false;
    }

private:
    TThread *FThread;
};

TEST_F(PacingLoopTest, AStopWhileAStepIsPendingRunsThatStepOnce) {
    std::unique_ptr<StopOnNextHandOff> filter;
    CountingAnimation *animation = nullptr;
    FSeen.onStep = [&](int step) {
        if (step == 1) {
            filter = std::make_unique<StopOnNextHandOff>(animation);
            qApp->installEventFilter(filter.get());
        }
    };
    animation = CountingAnimation::Start(&FSurface.Canvas(), 0, FSeen);
    ASSERT_TRUE(ServeUntil([&] { return FSeen.destroyed.load(); }, ServeLimit));
    qApp->removeEventFilter(filter.get());
    EXPECT_EQ(FSeen.steps, 2);
}

TEST_F(PacingLoopTest, AStopBeforeThePauseEndsRunsNoFurtherStep) {
    CountingAnimation *animation = nullptr;
    FSeen.onStep = [&](int) { animation->RequestStop(); };
    animation = CountingAnimation::Start(&FSurface.Canvas(), 30, FSeen);
    ASSERT_TRUE(ServeUntil([&] { return FSeen.destroyed.load(); }, ServeLimit));
    EXPECT_EQ(FSeen.steps, 1);
    EXPECT_TRUE(FSeen.finished);
}

TEST_F(PacingLoopTest, WithoutCanvasNoStepRunsAndTheThreadEndsAtOnce) {
    CountingAnimation::Start(nullptr, 0, FSeen);
    ASSERT_TRUE(ServeUntil([&] { return FSeen.destroyed.load(); }, ServeLimit));
    EXPECT_EQ(FSeen.steps, 0);
    EXPECT_TRUE(FSeen.finished);
    EXPECT_TRUE(FSeen.snapshotAtFinish) << "the snapshot is freed after Finish";
}

// The loop runs as a dialog's does, from a message handler and not from
// inside the delivery of a Qt event: a loop nested in the delivery of a
// posted event may sleep through the pacing thread's wake-up.
TEST_F(PacingLoopTest, AModalLoopKeepsTheStepsRunning) {
    QEventLoop modal;
    int stepsInModal = 0;
    CountingAnimation *animation = nullptr;
    FSeen.onStep = [&](int) {
        if (modal.isRunning() && ++stepsInModal == 3) {
            animation->RequestStop();
            modal.quit();
        }
    };
    animation = CountingAnimation::Start(&FSurface.Canvas(), 1, FSeen);
    // Ends a loop that the steps never reach, so that the test fails instead of hanging.
    QTimer::singleShot(ServeLimit, &modal, [&] { modal.quit(); });
    modal.exec();
    ASSERT_TRUE(ServeUntil([&] { return FSeen.destroyed.load(); }, ServeLimit));
    EXPECT_EQ(stepsInModal, 3);
}

TEST_F(PacingLoopTest, TheSnapshotHasTheAreaSize) {
    struct Probe : TSaverBasics {
        Probe(TCanvas *canvas, const TRect &area) : TSaverBasics(canvas, area) {}
        TBitmap &Snapshot() { return *FSnapshot; }
    };
    for (const TRect &area : {Rect(0, 0, 800, 600), Rect(0, 0, 152, 112), Rect(0, 0, 0, 0)}) {
        Probe probe(&FSurface.Canvas(), area);
        EXPECT_EQ(probe.Snapshot().Width(), area.Right);
        EXPECT_EQ(probe.Snapshot().Height(), area.Bottom);
    }
    FSeen.destroyed = true;
}

} // namespace
