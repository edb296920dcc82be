// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// One run of a saver program with one switch ("/p 1234", "/c", "/s",
// "/a 1234"), owned by the program that started it: it tells its owner
// when the run has ended and with which exit code, and is ended with the
// owner unless it was made to outlive it.
#include "platform/kernel/Process.h"

#include <functional>
#include <string>

// Whether a run ends with its owner (the object, and the process holding
// it, however that process ends) or goes on without it: a protected saver
// keeps a locked desktop covered until the password is given, whatever
// becomes of the program that started it.
enum class TRunLifetime { EndsWithOwner, OutlivesOwner };

class TSaverProcess {
public:
    // Starts saver (a stored saver path) with arguments. Raises Exception,
    // naming the saver by name, when it cannot be started. onEnded runs on
    // the UI thread once the program has ended; it may destroy this object.
    TSaverProcess(const std::string &saver, const std::string &name, const std::string &arguments,
                  std::function<void()> onEnded,
                  TRunLifetime lifetime = TRunLifetime::EndsWithOwner);
    TSaverProcess(const TSaverProcess &) = delete;
    TSaverProcess &operator=(const TSaverProcess &) = delete;
    // A run that ends with its owner is ended at once, and waited for; one
    // that outlives it goes on running.
    ~TSaverProcess();

    // Gives the program grace milliseconds to end by itself (after its
    // window was taken away), then ends it; onEnded runs once it has ended
    // either way, in place of the first one.
    void EndWithin(DWORD grace, std::function<void()> onEnded);
    // Ends the program at once without waiting; onEnded follows.
    void Terminate();

    DWORD ProcessId() const { return FProcessId; }
    // The exit code once the program has ended (EndedByHost when it was
    // ended by its owner), STILL_ACTIVE while it runs.
    DWORD ExitCode() const;

    // The exit code of a run that its owner ended.
    static constexpr DWORD EndedByHost = 1;

private:
    static void Ended(void *context, BOOL timedOut);
    void Watch(DWORD milliseconds);
    void Unwatch();

    HANDLE FProcess = nullptr;
    DWORD FProcessId = 0;
    HANDLE FWait = nullptr;
    TRunLifetime FLifetime;
    std::function<void()> FOnEnded;
};
