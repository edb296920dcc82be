// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/framework/Thread.h"

#include "platform/framework/SysUtils.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <exception>

namespace {

constexpr char SNoApplication[] = "No application to run a synchronized call";
constexpr char SCallNotRun[] = "The synchronized call did not run";

} // namespace

TThread::~TThread() {
    RequestStop();
    WaitFor();
}

void TThread::WaitFor() {
    if (FThread.joinable())
        FThread.join();
}

void TThread::Start() {
    const bool freeOnTerminate = FFreeOnTerminate;
    if (freeOnTerminate) {
        // Nothing of this object may be touched once the thread runs, since it
        // may already have deleted it: the thread handle is never stored.
        std::thread(&TThread::Run, this, freeOnTerminate).detach();
        return;
    }
    FThread = std::thread(&TThread::Run, this, freeOnTerminate);
}

void TThread::Run(bool freeOnTerminate) {
    try {
        Execute();
    } catch (...) {
        // The thread has nobody to report to; it just ends.
    }
    if (freeOnTerminate)
        delete this;
}

void TThread::Synchronize(const std::function<void()> &method) {
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        throw Exception(SNoApplication);
    if (QThread::currentThread() == application->thread()) {
        method();
        return;
    }
    // The blocking connection also wakes the caller when the application is
    // destroyed with the call still queued; ran tells the two apart.
    bool ran = false;
    std::exception_ptr error;
    const bool queued = QMetaObject::invokeMethod(
        application,
        [&] {
            ran = true;
            try {
                method();
            } catch (...) {
                error = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (!queued || !ran)
        throw Exception(SCallNotRun);
    if (error)
        std::rethrow_exception(error);
}
