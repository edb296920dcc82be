// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/support/ProcessThreads.h"

#include <dirent.h>

// Counts the process's threads by the entries of /proc/self/task, leaving out "." and ".."; zero
// when the directory cannot be opened.
std::size_t ThreadCount() {
    std::size_t count = 0;
    if (DIR *tasks = opendir("/proc/self/task")) {
        while (const dirent *entry = readdir(tasks))
            count += entry->d_name[0] != '.';
        closedir(tasks);
    }
    return count;
}
