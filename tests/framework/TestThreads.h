// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Threads and UI-thread loops for the thread tests.
#include "platform/framework/Thread.h"

#include <QGuiApplication>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

// A thread whose body the test supplies, with the hand-off open to it.
class BodyThread : public TThread {
public:
    explicit BodyThread(std::function<void(BodyThread &)> body) : FBody(std::move(body)) {}
    using TThread::Synchronize;

protected:
    void Execute() override { FBody(*this); }

private:
    std::function<void(BodyThread &)> FBody;
};

// What a failing call throws; its own type shows that the error crosses
// threads as it was thrown.
class StepError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The kinds of UI-thread loop that must serve synchronized calls.
enum class LoopKind {
    Application,      // QCoreApplication::exec, the framework's loop
    Modal,            // a QEventLoop nested inside it, as a modal dialog runs
    WaitingForEvents, // processEvents(WaitForMoreEvents) over and over
};

// Runs one loop of the given kind on the UI thread until Quit.
class UiLoop {
public:
    explicit UiLoop(LoopKind kind) : FKind(kind) {}

    // Calls begin on the UI thread just before the loop of this kind starts
    // serving, then serves until Quit.
    void Run(const std::function<void()> &begin);
    // Ends the loop; called on the UI thread from a call the loop serves.
    void Quit();

private:
    void RunModal(const std::function<void()> &begin);

    LoopKind FKind;
    std::function<void()> FQuitModal;
    bool FQuitWaiting = false;
};

// A test with a UI thread: the test's own thread owns the application.
class UiThreadTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { FApplication.reset(); }

    std::unique_ptr<QGuiApplication> FApplication;
};
