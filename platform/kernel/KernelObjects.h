// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The objects behind kernel handles, inside the platform only. A handle is
// the object's address, accepted only while the object is live, so that a
// closed or made-up handle is refused rather than followed.
#include "platform/kernel/Process.h"

#include <optional>
#include <sys/types.h>

struct KernelObject {
    KernelObject();
    KernelObject(const KernelObject &) = delete;
    KernelObject &operator=(const KernelObject &) = delete;
    virtual ~KernelObject();
};

struct ProcessObject final : KernelObject {
    ProcessObject(pid_t pid, int endDescriptor, bool guarded)
        : Pid(pid), EndDescriptor(endDescriptor), Guarded(guarded) {}
    ~ProcessObject() override;

    const pid_t Pid;
    // Readable once the process has ended (a pidfd).
    const int EndDescriptor;
    // The process is the guard of a run tied to its creator, which ends the
    // program's group when asked, rather than the program itself.
    const bool Guarded;
    // Set once the end has been collected.
    std::optional<DWORD> ExitCode;
    // The code TerminateProcess was given, which the end then reports.
    std::optional<DWORD> TerminatedWith;
};

// The object behind handle while it is live, else null. Objects are made
// and released on the thread that uses them; the table itself may be read
// from any thread.
KernelObject *LiveObject(HANDLE handle);

template <typename T> T *LiveObjectOf(HANDLE handle) {
    return dynamic_cast<T *>(LiveObject(handle));
}
