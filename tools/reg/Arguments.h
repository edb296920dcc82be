// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The command line of the tool, in the style of the Windows reg command:
//
//   query  KEY [/v NAME | /ve]
//   add    KEY [/v NAME | /ve] [/t TYPE] [/d DATA] [/f]
//   delete KEY [/v NAME | /ve] [/f]
//   export KEY FILE [/y]
//   import FILE
//
// Operations and switches are matched without regard to letter case. Any
// other word, also one that begins with a slash (a file's path), is an
// operand. The word after /v, /t or /d is always that switch's argument.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace regtool {

struct Arguments {
    std::string operation;                // lower case; "help" for /? and --help
    std::vector<std::string> operands;    // KEY, FILE
    std::optional<std::string> valueName; // /v NAME, or the empty name for /ve
    std::optional<std::string> type;      // /t
    std::optional<std::string> data;      // /d
    bool force = false;                   // /f
    bool overwrite = false;               // /y: export onto an existing file
};

// The arguments after the program name, checked against the operation's
// form; a ToolError says what is wrong.
Arguments ParseArguments(const std::vector<std::string> &words);

// One line per operation, for the help text.
std::vector<std::string_view> UsageLines();

} // namespace regtool
