// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/kernel/TimerQueue.h"

#include "platform/kernel/KernelObjects.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

// Wraps a single-shot QTimer in a kernel object, so its handle goes through the same live-object
// check as a process handle. The object stays allocated after its callback has run, until
// DeleteTimerQueueTimer or CloseHandle deletes it.
struct TimerObject final : KernelObject {
    std::unique_ptr<QTimer> Due = std::make_unique<QTimer>();
    WAITORTIMERCALLBACK Callback = nullptr;
    void *Parameter = nullptr;

    // The QTimer outlives this object until the loop deletes it, and its connected lambda holds a
    // raw pointer here, so it must be stopped first.
    ~TimerObject() override {
        // Deleted from inside its own signal at times: later, by the loop.
        Due->stop();
        Due.release()->deleteLater();
    }
};

} // namespace

BOOL CreateTimerQueueTimer(HANDLE *timer, HANDLE timerQueue, WAITORTIMERCALLBACK callback,
                           void *parameter, DWORD dueTime, DWORD period, DWORD) {
    // Checked before anything is allocated, so a refused call leaves *timer untouched.
    if (!timer || timerQueue || !callback || period != 0 || !QCoreApplication::instance())
        return FALSE;
    auto *object = new TimerObject;
    object->Callback = callback;
    object->Parameter = parameter;
    object->Due->setSingleShot(true);
    object->Due->setTimerType(Qt::PreciseTimer);
    // The callback may delete this very timer.
    QObject::connect(object->Due.get(), &QTimer::timeout,
                     [object] { object->Callback(object->Parameter, TRUE); });
    // QTimer takes a signed int: INFINITE (0xFFFFFFFF) is cut to 2147483647 ms, about 24.8 days,
    // instead of turning into -1.
    object->Due->start(static_cast<int>(std::min<DWORD>(dueTime, INT32_MAX)));
    *timer = object;
    return TRUE;
}

BOOL DeleteTimerQueueTimer(HANDLE, HANDLE timer, HANDLE) {
    // A live handle of another kind, such as a process, also gives null here and is not deleted.
    auto *object = LiveObjectOf<TimerObject>(timer);
    if (!object)
        return FALSE;
    delete object;
    return TRUE;
}
