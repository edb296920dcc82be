// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// One run of a saver program with one switch ("/p 1234", "/c", "/s",
// "/a 1234"), which tells its owner when it has ended and never outlives
// the object.
#include "platform/kernel/Process.h"

#include <functional>
#include <string>

class TSaverProcess {
public:
    // Starts saver (a stored saver path) with arguments. Raises Exception,
    // naming the saver by name, when it cannot be started. onEnded runs on
    // the UI thread once the program has ended by itself; it may destroy
    // this object.
    TSaverProcess(const std::string &saver, const std::string &name, const std::string &arguments,
                  std::function<void()> onEnded);
    TSaverProcess(const TSaverProcess &) = delete;
    TSaverProcess &operator=(const TSaverProcess &) = delete;
    // Ends a program that still runs, at once, and waits for its end.
    ~TSaverProcess();

    // Gives the program grace milliseconds to end by itself (after its
    // window was taken away), then ends it; onEnded runs once it has ended
    // either way, in place of the first one.
    void EndWithin(DWORD grace, std::function<void()> onEnded);

    DWORD ProcessId() const { return FProcessId; }

private:
    static void Ended(void *context, BOOL timedOut);
    void Watch(DWORD milliseconds);
    void Unwatch();

    HANDLE FProcess = nullptr;
    DWORD FProcessId = 0;
    HANDLE FWait = nullptr;
    std::function<void()> FOnEnded;
};
