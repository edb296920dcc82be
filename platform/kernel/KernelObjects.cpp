// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/kernel/KernelObjects.h"

#include <mutex>
#include <set>

namespace {

std::mutex LiveLock;
std::set<const KernelObject *> &LiveObjects() {
    // Never destroyed: handles may be closed while the process ends.
    static auto *const objects = new std::set<const KernelObject *>;
    return *objects;
}

} // namespace

KernelObject::KernelObject() {
    const std::lock_guard lock(LiveLock);
    LiveObjects().insert(this);
}

KernelObject::~KernelObject() {
    const std::lock_guard lock(LiveLock);
    // The base destructor runs last, so the handle still counts as live while a derived destructor
    // runs.
    LiveObjects().erase(this);
}

KernelObject *LiveObject(HANDLE handle) {
    const std::lock_guard lock(LiveLock);
    // The handle is only compared as an address, never followed. The lock ends on return and does
    // not keep the object alive.
    return LiveObjects().contains(handle) ? handle : nullptr;
}
