// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The operations of the tool on the hive of the current user.
#include "tools/reg/Arguments.h"

#include <ostream>
#include <string>
#include <vector>

namespace regtool {

// Runs one operation; what it prints goes to out, a failure is a ToolError.
void RunCommand(const Arguments &arguments, std::ostream &out);

// The whole tool: parses words (the arguments after the program name), runs
// the operation and answers the exit code. Output reaches out only when the
// operation succeeds; a failure is one line on err and the code 1.
int RunTool(const std::vector<std::string> &words, std::ostream &out, std::ostream &err);

} // namespace regtool
