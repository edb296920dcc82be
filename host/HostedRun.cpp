// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/HostedRun.h"

#include "host/ProgramCommand.h"
#include "host/ProgramOptions.h"
#include "platform/windows/User.h"

#include <algorithm>
#include <cstdio>

namespace {

// Launches a display program as a child process for a given window and watches it in one of two
// ways. RunHostedPreview blocks, polling process and window until either is gone.
// TDisplayProgramRun returns at once and is driven by callbacks: a wait on the process leads to
// Ended, Failed then starts the program again or sets a timer, and RestartDue carries on from
// there.
constexpr char HostTitle[] = "Tumblewick!";
// How often the preview looks whether its window is still there.
constexpr DWORD WindowCheckMs = 250;
// The exit code a program that the host ends is given.
constexpr UINT EndedByHost = 0;

} // namespace

HANDLE StartDisplayProgram(const TInstalledDisplayProgram &program, HWND window) {
    const std::optional<std::string> commandLine =
        ProgramCommandLine(program.ProgramPath, window, program.Description.Arguments,
                           ChosenArguments(program.Description));
    if (!commandLine) {
        std::fprintf(stderr, "%s: the display program %s has an argument that cannot be passed.\n",
                     HostTitle, program.Description.Name.c_str());
        return nullptr;
    }
    // CreateProcessA may write to the command line, so it gets a copy of its own.
    std::string words = *commandLine;
    PROCESS_INFORMATION started;
    if (!CreateProcessA(nullptr, words.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                        nullptr, nullptr, &started)) {
        std::fprintf(stderr, "%s: the display program %s could not be started.\n", HostTitle,
                     program.ProgramPath.c_str());
        return nullptr;
    }
    // The caller owns this handle and must close it.
    return started.hProcess;
}

void RunHostedPreview(const std::string &descriptionPath, HWND window) {
    RECT box;
    // The desktop is no box: nobody would end a preview over it.
    if (window == GetDesktopWindow() || !GetWindowRect(window, &box))
        return;
    const std::optional<TInstalledDisplayProgram> program = FindDisplayProgram(descriptionPath);
    if (!program)
        return;
    HANDLE process = StartDisplayProgram(*program, window);
    if (!process)
        return;
    // A program notices a window that went at its next drawing, which may
    // be a while; the preview ends with the window at once.
    while (WaitForSingleObject(process, WindowCheckMs) == WAIT_TIMEOUT) {
        // Only the call's success matters here, not the rectangle. After TerminateProcess the loop
        // waits on until the process has really ended.
        if (!GetWindowRect(window, &box))
            TerminateProcess(process, EndedByHost);
    }
    CloseHandle(process);
}

TDisplayProgramRun::TDisplayProgramRun(TInstalledDisplayProgram program)
    : FProgram(std::move(program)) {}

TDisplayProgramRun::~TDisplayProgramRun() {
    if (FRestart)
        DeleteTimerQueueTimer(nullptr, FRestart, nullptr);
    Stop();
}

void TDisplayProgramRun::Start(HWND window) {
    FWindow = window;
    StartNow();
}

void TDisplayProgramRun::StartNow() {
    FStartedAt = Clock::now();
    FProcess = StartDisplayProgram(FProgram, FWindow);
    if (!FProcess) {
        // A start that fails counts as a run of no length.
        Failed(RestartPacing::Duration::zero());
        return;
    }
    if (!RegisterWaitForSingleObject(&FWait, FProcess, Ended, this, INFINITE, 0))
        FWait = nullptr;
}

void TDisplayProgramRun::Ended(void *context, BOOL) {
    auto *run = static_cast<TDisplayProgramRun *>(context);
    DWORD exitCode = 0;
    GetExitCodeProcess(run->FProcess, &exitCode);
    std::fprintf(
        stderr, "%s: the display program %s ended with exit code %u; it is started again.\n",
        HostTitle, run->FProgram.Description.Name.c_str(), static_cast<unsigned>(exitCode));
    // Stop comes after the exit code is read, as it closes the handle, and before Failed, whose
    // StartNow overwrites FProcess and FWait.
    run->Stop();
    run->Failed(
        std::chrono::duration_cast<RestartPacing::Duration>(Clock::now() - run->FStartedAt));
}

void TDisplayProgramRun::Failed(RestartPacing::Duration ranFor) {
    const RestartPacing::Duration wait = FPacing.AfterFailure(ranFor);
    if (wait == RestartPacing::Duration::zero()) {
        StartNow();
        return;
    }
    // The period of 0 makes the timer fire once. The count is passed as milliseconds, so
    // RestartPacing::Duration must keep that unit.
    if (!CreateTimerQueueTimer(&FRestart, nullptr, RestartDue, this,
                               static_cast<DWORD>(wait.count()), 0, 0))
        FRestart = nullptr;
}

void TDisplayProgramRun::RestartDue(void *context, BOOL) {
    auto *run = static_cast<TDisplayProgramRun *>(context);
    DeleteTimerQueueTimer(nullptr, run->FRestart, nullptr);
    // Cleared before StartNow, which may fail at once and store a new timer here.
    run->FRestart = nullptr;
    run->StartNow();
}

void TDisplayProgramRun::Stop() {
    // Unregistered before the program is ended, or its end would reach Ended and start it again.
    if (FWait)
        UnregisterWait(FWait);
    FWait = nullptr;
    if (FProcess) {
        TerminateProcess(FProcess, EndedByHost);
        CloseHandle(FProcess);
    }
    FProcess = nullptr;
}
