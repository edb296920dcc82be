// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/kernel/KernelObjects.h"
#include "platform/kernel/Process.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

// A registered wait: a copy of the process's end descriptor watched by the
// event loop, so that closing the process's handle first does no harm, and a
// timer for the timeout.
struct WaitObject final : KernelObject {
    explicit WaitObject(int endDescriptor)
        : EndDescriptor(fcntl(endDescriptor, F_DUPFD_CLOEXEC, 0)) {}

    const int EndDescriptor;
    std::unique_ptr<QSocketNotifier> End;
    std::unique_ptr<QTimer> Timeout;
    WAITORTIMERCALLBACK Callback = nullptr;
    void *Context = nullptr;
    bool Done = false;

    void Fire(BOOL timedOut) {
        if (Done)
            return;
        Done = true;
        End->setEnabled(false);
        Timeout->stop();
        // The callback may unregister this very wait.
        Callback(Context, timedOut);
    }

    ~WaitObject() override {
        // Deleted from inside their own signals at times: later, by the loop.
        End->setEnabled(false);
        End.release()->deleteLater();
        Timeout->stop();
        Timeout.release()->deleteLater();
        close(EndDescriptor);
    }
};

} // namespace

BOOL RegisterWaitForSingleObject(HANDLE *waitObject, HANDLE handle, WAITORTIMERCALLBACK callback,
                                 void *context, DWORD milliseconds, DWORD) {
    auto *process = LiveObjectOf<ProcessObject>(handle);
    if (!process || !waitObject || !callback || !QCoreApplication::instance())
        return FALSE;
    auto *wait = new WaitObject(process->EndDescriptor);
    wait->Callback = callback;
    wait->Context = context;
    wait->End = std::make_unique<QSocketNotifier>(wait->EndDescriptor, QSocketNotifier::Read);
    wait->Timeout = std::make_unique<QTimer>();
    wait->Timeout->setSingleShot(true);
    QObject::connect(wait->End.get(), &QSocketNotifier::activated, [wait] { wait->Fire(FALSE); });
    QObject::connect(wait->Timeout.get(), &QTimer::timeout, [wait] { wait->Fire(TRUE); });
    if (milliseconds != INFINITE)
        wait->Timeout->start(static_cast<int>(std::min<DWORD>(milliseconds, INT32_MAX)));
    *waitObject = wait;
    return TRUE;
}

BOOL UnregisterWait(HANDLE waitObject) {
    auto *wait = LiveObjectOf<WaitObject>(waitObject);
    if (!wait)
        return FALSE;
    delete wait;
    return TRUE;
}
