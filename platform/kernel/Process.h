// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Kernel services for starting other programs: creating a process from a
// command line, waiting for its end with a timeout, its exit code, and
// ending it.
//
// A child runs in a process group of its own, so that ending it also ends
// what it started itself. Unless created with CREATE_BREAKAWAY_FROM_JOB it
// never outlives the process that created it: when the thread that created
// it ends, the child and everything it started that stayed in its group are
// ended, so that a creator that crashes or is killed leaves nothing of the
// run behind (a small guard process between the creator and the child sees
// to it). Create processes from a thread that lives as long as the program
// (the UI thread).
#include "platform/WinTypes.h"

// A process object; null means none.
using HANDLE = struct KernelObject *;

constexpr DWORD INFINITE = 0xFFFFFFFF;

// Results of WaitForSingleObject.
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

// The exit code of a process that still runs.
constexpr DWORD STILL_ACTIVE = 259;

// Creation flag of CreateProcessA: the child is not tied to its creator and
// goes on running when the creator ends, however it ends (a crash, a kill).
// For a child that must stay up on its own, such as a screen saver that
// keeps a locked desktop covered.
constexpr DWORD CREATE_BREAKAWAY_FROM_JOB = 0x01000000;

// Creation flag of CreateProcessA: the child has no console. Its standard
// input, output and error are /dev/null, so that whatever it prints stays
// out of the user's way.
constexpr DWORD DETACHED_PROCESS = 0x00000008;

struct STARTUPINFOA {
    DWORD cb = sizeof(STARTUPINFOA);
};

struct PROCESS_INFORMATION {
    HANDLE hProcess = nullptr;
    // The started program's own process id, as its windows name it.
    DWORD dwProcessId = 0;
};

// Starts a program. The command line is split into words as a program's
// own command line is: runs of characters 1 to 32 separate them, a stretch
// in double quotes belongs to its word and the quotes are dropped. The
// program is applicationName when given, else the first word; a Windows
// path on drive C is mapped (platform/kernel/Files.h), and a name without
// a folder is searched along PATH. The program receives the words after
// the first as its arguments, its own native path as its name, and the
// creator's environment, and the creator's standard input, output and
// error unless DETACHED_PROCESS is given. Of creationFlags only
// CREATE_BREAKAWAY_FROM_JOB and DETACHED_PROCESS have a meaning. The remaining parameters are
// accepted and ignored. FALSE, with no process left behind, when the program cannot be started (not
// found, not executable, an empty command line).
BOOL CreateProcessA(const char *applicationName, char *commandLine, const void *processAttributes,
                    const void *threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    const void *environment, const char *currentDirectory,
                    const STARTUPINFOA *startupInfo, PROCESS_INFORMATION *processInformation);

// Waits up to milliseconds (INFINITE: without limit) for the process to
// end: WAIT_OBJECT_0 once it has ended, WAIT_TIMEOUT when it still runs,
// WAIT_FAILED for a handle that is not a process.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

// The exit code of an ended process, STILL_ACTIVE while it runs: the code
// it exited with, 128 + the signal's number when a signal ended it, or the
// code given to TerminateProcess. FALSE for a handle that is not a process.
BOOL GetExitCodeProcess(HANDLE process, DWORD *exitCode);

// Ends the process and everything in its process group at once, with
// exitCode as its exit code; returns without waiting for the end. FALSE
// for a handle that is not a process or a process that has ended already.
BOOL TerminateProcess(HANDLE process, UINT exitCode);

// Releases the handle. A process that still runs goes on running; its end
// is collected later, so that it leaves no zombie behind.
BOOL CloseHandle(HANDLE handle);

// What a wait registered on a process is told: timedOut TRUE when the
// timeout passed first, FALSE when the process ended.
using WAITORTIMERCALLBACK = void (*)(void *context, BOOL timedOut);

// Calls callback once, with context, when the process ends or milliseconds
// (INFINITE: never) have passed, whichever comes first, so that a program
// learns of a child's end without polling. The call is made on the UI
// thread, by whichever loop serves the application's events at the time
// (the framework's, GetMessageA's, a modal dialog's); it needs the
// application object. *waitObject receives the wait, which UnregisterWait
// cancels. FALSE for a handle that is not a process or without an
// application.
BOOL RegisterWaitForSingleObject(HANDLE *waitObject, HANDLE process, WAITORTIMERCALLBACK callback,
                                 void *context, DWORD milliseconds, DWORD flags);

// Cancels a wait that has not called back yet and releases it; also
// releases one that has. The callback is not called after this returns.
BOOL UnregisterWait(HANDLE waitObject);
