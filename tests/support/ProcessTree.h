// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Other processes as /proc shows them: the descendants of a process the
// test started (a program its program started in turn), and what they run.
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// The first living process named name among process's descendants.
std::optional<pid_t> DescendantNamed(pid_t process, const std::string &name);
// The first living process among process's descendants that runs the
// executable file at path.
std::optional<pid_t> DescendantRunning(pid_t process, const std::string &path);
// The words of a process's command line.
std::vector<std::string> CommandLineOf(pid_t process);
