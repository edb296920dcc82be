// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The framework's thread class: a body that runs on a thread of its own, a
// stop flag that the body polls, and a synchronous hand-off of calls to the
// UI thread (the thread that created the application object).
#include <atomic>
#include <functional>
#include <thread>

class TThread {
public:
    // Created suspended: no thread runs until Start.
    TThread() = default;
    TThread(const TThread &) = delete;
    TThread &operator=(const TThread &) = delete;
    // Without FreeOnTerminate the owner ends a started thread itself:
    // RequestStop, WaitFor, then delete. The destructor requests the stop and
    // waits too, but by then the derived part is gone, so it is only safe for
    // a body that no longer needs it.
    virtual ~TThread();

    // Starts the thread, once, after the whole object is constructed. With
    // FreeOnTerminate the object may be gone as soon as Start returns.
    void Start();

    // Sets the stop flag and returns at once; it never waits for the thread.
    void RequestStop() { FStopRequested.store(true); }
    bool StopRequested() const { return FStopRequested.load(); }

    // Blocks until Execute has returned; only for a thread without
    // FreeOnTerminate. On the UI thread, the body must make no further
    // Synchronize call, since nothing would serve it while this waits.
    void WaitFor();

    // When set, the object deletes itself on its own thread after Execute
    // returns, and nobody joins the thread. Set it before Start, which takes
    // the value in force; later changes have no effect.
    void SetFreeOnTerminate(bool value) { FFreeOnTerminate = value; }

protected:
    // The thread body. An exception that escapes it ends the thread quietly.
    virtual void Execute() = 0;

    // Runs method on the UI thread and blocks until it has returned there.
    // The call runs only while the UI thread processes events: in its event
    // loop, in a nested loop such as a modal dialog's, or while it waits for
    // events. An exception thrown by method is rethrown here. Called on the
    // UI thread itself, method runs directly. Raises Exception when there is
    // no application object, or when it goes away before method could run.
    void Synchronize(const std::function<void()> &method);

private:
    // The thread's entry: Execute, then the self-deletion when asked for.
    void Run(bool freeOnTerminate);

    // The only value the two threads share.
    std::atomic<bool> FStopRequested{false};
    bool FFreeOnTerminate = false;
    // Empty for a thread that frees itself, which is detached at once, and
    // after WaitFor.
    std::thread FThread;
};
