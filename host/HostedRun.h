// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Runs of an installed display program drawing into a window: the
// preview's, which lasts as long as the program and the window, and the
// full-screen saver's, in which the program is started again whenever it
// ends, so that the saver's window always has a picture coming. Programs
// run as children tied to this process, without a console: they end with
// it, and what they print goes nowhere.
#include "desk/RestartPacing.h"
#include "platform/kernel/Process.h"
#include "platform/kernel/TimerQueue.h"
#include "platform/xscreensaver/InstalledPrograms.h"

#include <chrono>
#include <string>

// Starts program drawing into window with the options the user chose. Null,
// after one line on standard error, when it cannot be started.
HANDLE StartDisplayProgram(const TInstalledDisplayProgram &program, HWND window);

// Runs the program described at descriptionPath into window until the
// program ends or the window goes. Nothing runs when that path names no
// installed program, or when window is none or the desktop.
void RunHostedPreview(const std::string &descriptionPath, HWND window);

// The program of a full-screen run, started again each time it ends: at
// once after a run of a reasonable length, at a bounded rate when it keeps
// failing (RestartPacing), also while a dialog of the system's (the
// password prompt) is open in front. It ends with the object.
class TDisplayProgramRun {
public:
    explicit TDisplayProgramRun(TInstalledDisplayProgram program);
    TDisplayProgramRun(const TDisplayProgramRun &) = delete;
    TDisplayProgramRun &operator=(const TDisplayProgramRun &) = delete;
    ~TDisplayProgramRun();

    // Starts the program into window, for the rest of the object's life.
    void Start(HWND window);

private:
    using Clock = std::chrono::steady_clock;

    void StartNow();
    // The program ended (or could not start) after ranFor.
    void Failed(RestartPacing::Duration ranFor);
    static void Ended(void *context, BOOL timedOut);
    static void RestartDue(void *context, BOOL timedOut);
    // Ends the program, if it runs, and forgets it.
    void Stop();

    TInstalledDisplayProgram FProgram;
    HWND FWindow = 0;
    HANDLE FProcess = nullptr;
    HANDLE FWait = nullptr;
    Clock::time_point FStartedAt;
    RestartPacing FPacing;
    // The timer of a restart that waits.
    HANDLE FRestart = nullptr;
};
