// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The REGEDIT4 text format of export and import:
//
//   REGEDIT4
//   <blank line>
//   [HKEY_CURRENT_USER\path]         one section per key, then a blank line
//   "name"="text"                    REG_SZ: text and one NUL, no other NUL, CR or LF
//   @="text"                         the unnamed value
//   "name"=dword:0000000a            REG_DWORD of exactly four bytes
//   "name"=hex:01,02                 REG_BINARY
//   "name"=hex(7):61,00,00           any other type or data, the type in hex
//
// In quoted names and texts a backslash escapes a backslash or a quote. A hex
// list longer than a line goes on after a trailing backslash. Every value the
// hive can hold has exactly one such form, so a written file reads back to the
// same names, types and bytes.
#include "tools/reg/RegValue.h"

#include <string>
#include <string_view>
#include <vector>

namespace regtool {

struct KeySection {
    std::string path; // below HKEY_CURRENT_USER
    std::vector<RegValue> values;

    bool operator==(const KeySection &) const = default;
};

// The file text of the sections in order. A key or value name with a line
// break cannot be written and is a ToolError.
std::string WriteRegedit4(const std::vector<KeySection> &sections);

// The sections of a whole file, read completely before anything uses them.
// Accepts CRLF line ends, blank lines, comment lines starting with ';', any
// indentation, and continuation lines after a trailing backslash. Anything
// else that does not fit the format is a ToolError naming the line.
std::vector<KeySection> ReadRegedit4(std::string_view text);

} // namespace regtool
