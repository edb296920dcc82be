#include "platform/kernel/Kernel.h"

#include <cstdio>
#include <iostream>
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
