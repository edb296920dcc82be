// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Kernel services of the stand-in platform: the process's end and sleeping.
#include "platform/WinTypes.h"

// Ends the process at once with exitCode. Buffered standard output is
// written out first; nothing else runs: no exit procedures, no destructors
// of static objects, and no thread is waited for.
[[noreturn]] void ExitProcess(UINT exitCode);

// Suspends the calling thread for at least the given number of milliseconds.
void Sleep(DWORD milliseconds);
