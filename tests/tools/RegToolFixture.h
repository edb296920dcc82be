// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Runs tumblewick-reg on the test's temporary hive and reads the hive back
// through the registry calls, so that each test states what a user types and
// what the registry then holds.
#include "tests/support/TempHive.h"

#include <chrono>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

struct ToolRun {
    int exitCode = -1; // -1 when the tool did not exit normally (a crash)
    std::string out;
    std::string err;
};

// A key and every key below it: path below the root -> values in enumeration order.
using KeyTree = std::map<std::string, std::vector<std::pair<std::string, StoredValue>>>;

inline void PrintTo(const StoredValue &value, std::ostream *out) {
    static constexpr char Digits[] = "0123456789abcdef";
    *out << "type " << value.type << " data [";
    for (const unsigned char byte : value.data)
        *out << Digits[byte >> 4] << Digits[byte & 0xF];
    *out << "]";
}

class RegToolTest : public TempHive {
protected:
    // Runs the tool, killing it when it is still running after limit.
    ToolRun Run(const std::vector<std::string> &arguments,
                std::chrono::milliseconds limit = std::chrono::seconds(10));
    // The tool failed as it must for bad input: code 1, nothing on standard
    // output, exactly one line on standard error, and that line mentions text.
    static void ExpectOneLineFailure(const ToolRun &run, const std::string &mentions);

    // The tree at path, empty when the key does not exist.
    KeyTree Tree(const std::string &path);

    std::string ReadFile(const std::filesystem::path &file);
    void WriteFile(const std::filesystem::path &file, const std::string &text);
};
