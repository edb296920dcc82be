// SPDX-License-Identifier: GPL-2.0-or-later
#include "desk/SaverProcess.h"

#include "desk/DesktopSettings.h"
#include "platform/framework/SysUtils.h"

namespace {

// Runs one program and keeps at most one registered wait on its process handle, whose callback,
// Ended, tells the owner. The constructor waits without a limit; EndWithin swaps that for a
// limited wait with a new callback.
constexpr char SCannotStart[] = "The screen saver \"%s\" cannot be started";
// The exit code of a saver that had to be ended.
constexpr UINT EndedByHost = 1;

} // namespace

TSaverProcess::TSaverProcess(const std::string &saver, const std::string &name,
                             const std::string &arguments, std::function<void()> onEnded)
    : FOnEnded(std::move(onEnded)) {
    std::string commandLine = SaverCommandLine(saver, arguments);
    PROCESS_INFORMATION info;
    // With no application name given, the quoted path in the command line selects the program. The
    // call takes a writable buffer, hence the non-const string.
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        nullptr, &info))
        throw Exception(Format(SCannotStart, name));
    FProcess = info.hProcess;
    FProcessId = info.dwProcessId;
    Watch(INFINITE);
}

TSaverProcess::~TSaverProcess() {
    // The wait goes first, so that ending the process here is not reported to the owner. The
    // handle is closed last, since the two calls before it still use it.
    Unwatch();
    TerminateProcess(FProcess, EndedByHost);
    WaitForSingleObject(FProcess, INFINITE);
    CloseHandle(FProcess);
}

void TSaverProcess::EndWithin(DWORD grace, std::function<void()> onEnded) {
    // Watch overwrites FWait, so the old wait must be dropped before the new one is registered.
    Unwatch();
    FOnEnded = std::move(onEnded);
    Watch(grace);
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
    // A time-out can come only from the limited wait of EndWithin. Waiting after the kill makes
    // sure the process is gone before onEnded runs.
    if (timedOut) {
        TerminateProcess(self->FProcess, EndedByHost);
        WaitForSingleObject(self->FProcess, INFINITE);
    }
    // A copy, since the call may destroy this object and the function with it.
    const std::function<void()> onEnded = self->FOnEnded;
    if (onEnded)
        onEnded();
}
