// SPDX-License-Identifier: GPL-2.0-or-later
// A program that leaves everything an orderly exit would run: an exit
// procedure, a static object whose destructor prints, a thread that never
// ends, and output still in the buffers. It then ends with ExitProcess and
// the exit code given as its argument.
#include "platform/kernel/Kernel.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

struct PrintsWhenDestroyed {
    ~PrintsWhenDestroyed() { std::fputs(" [static destructor]", stdout); }
} printsWhenDestroyed;

// Still joinable at static destruction, where it would end the process by std::terminate.
std::thread neverEnds;

} // namespace

int main(int argc, char **argv) {
    std::atexit([] { std::fputs(" [exit procedure]", stdout); });
    neverEnds = std::thread([] {
        for (;;)
            pause();
    });
    std::printf("stdio");
    std::cout << " iostream";
    ExitProcess(static_cast<UINT>(argc > 1 ? std::stoul(argv[1]) : 0));
}
