// SPDX-License-Identifier: GPL-2.0-or-later
// Starts "sleep 60" (or the program named by a third argument) through the
// platform, writes its pid into the file named by the first argument, and
// waits to be killed: the child must die with it, unless a second argument
// "breakaway" starts it not tied to the probe.
#include "platform/kernel/Process.h"

#include <fstream>
#include <string>
#include <unistd.h>

int main(int argc, char **argv) {
    if (argc < 2)
        return 2;
    std::string commandLine = argc > 3 ? argv[3] : "sleep 60";
    const DWORD flags =
        argc > 2 && std::string(argv[2]) == "breakaway" ? CREATE_BREAKAWAY_FROM_JOB : 0;
    PROCESS_INFORMATION info;
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, flags, nullptr,
                        nullptr, nullptr, &info))
        return 1;
    const std::string written = std::string(argv[1]) + ".part";
    std::ofstream(written) << info.dwProcessId << "\n";
    std::rename(written.c_str(), argv[1]);
    for (;;)
        pause();
}
