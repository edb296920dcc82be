// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/kernel/Kernel.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>
#include <unistd.h>

void ExitProcess(UINT exitCode) {
    // _exit skips the library's own flushing, so what the run printed would
    // otherwise be lost when the output is a pipe or a file.
    std::cout.flush();
    std::cerr.flush();
    std::clog.flush();
    std::fflush(nullptr);
    _exit(static_cast<int>(exitCode));
}

void Sleep(DWORD milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
