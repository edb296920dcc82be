// SPDX-License-Identifier: GPL-2.0-or-later
#include "desk/SaverProcess.h"

#include "desk/DesktopSettings.h"
#include "platform/framework/SysUtils.h"

namespace {

// Runs a saver as a child process and reports its end through a registered wait on the process
// handle. One wait is registered at a time: the constructor starts one without a time limit, and
// EndWithin replaces both it and the callback. The destructor withdraws the wait before it touches
// the process.
constexpr char SCannotStart[] = "The screen saver \"%s\" cannot be started";

} // namespace

TSaverProcess::TSaverProcess(const std::string &saver, const std::string &name,
                             const std::string &arguments, std::function<void()> onEnded,
                             TRunLifetime lifetime)
    : FLifetime(lifetime), FOnEnded(std::move(onEnded)) {
    std::string commandLine = SaverCommandLine(saver, arguments);
    // A child otherwise joins its owner's job and could be ended along with it.
    const DWORD flags = lifetime == TRunLifetime::OutlivesOwner ? CREATE_BREAKAWAY_FROM_JOB : 0;
    PROCESS_INFORMATION info;
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, flags, nullptr,
                        nullptr, nullptr, &info))
        throw Exception(Format(SCannotStart, name));
    FProcess = info.hProcess;
    FProcessId = info.dwProcessId;
    Watch(INFINITE);
}

TSaverProcess::~TSaverProcess() {
    // Withdrawn first, so that ending the process here does not call back into an object being
    // destroyed.
    Unwatch();
    if (FLifetime == TRunLifetime::EndsWithOwner) {
        TerminateProcess(FProcess, EndedByHost);
        WaitForSingleObject(FProcess, INFINITE);
    }
    CloseHandle(FProcess);
}

void TSaverProcess::EndWithin(DWORD grace, std::function<void()> onEnded) {
    // The old wait goes before the callback is exchanged, so the first callback does not run for
    // this ending.
    Unwatch();
    FOnEnded = std::move(onEnded);
    Watch(grace);
}

void TSaverProcess::Terminate() {
    TerminateProcess(FProcess, EndedByHost);
}

DWORD TSaverProcess::ExitCode() const {
    DWORD exitCode = STILL_ACTIVE;
    GetExitCodeProcess(FProcess, &exitCode);
    return exitCode;
}

void TSaverProcess::Watch(DWORD milliseconds) {
    if (!RegisterWaitForSingleObject(&FWait, FProcess, Ended, this, milliseconds, 0))
        FWait = nullptr;
}

void TSaverProcess::Unwatch() {
    if (FWait)
        UnregisterWait(FWait);
    FWait = nullptr;
}

void TSaverProcess::Ended(void *context, BOOL timedOut) {
    auto *self = static_cast<TSaverProcess *>(context);
    // Only a wait with a limit, set by EndWithin, gets here. Waiting after the termination makes
    // the exit code final before the owner is told.
    if (timedOut) {
        TerminateProcess(self->FProcess, EndedByHost);
        WaitForSingleObject(self->FProcess, INFINITE);
    }
    // A copy, since the call may destroy this object and the function with it.
    const std::function<void()> onEnded = self->FOnEnded;
    if (onEnded)
        onEnded();
}
