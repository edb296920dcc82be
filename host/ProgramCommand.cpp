// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/ProgramCommand.h"

#include <algorithm>

namespace {

// The words that make a display program draw on the root window.
bool DrawsOnTheRoot(const std::string &word) {
    return word == "-root" || word == "--root";
}

// The platform's splitting separates words at characters 1 to 32 outside
// quotes and drops every double quote: a word without quotes or control
// characters comes through whole, in quotes when it holds a blank.
bool CarriedWhole(const std::string &word) {
    return !word.empty() && std::none_of(word.begin(), word.end(), [](char c) {
        const auto code = static_cast<unsigned char>(c);
        return c == '"' || code < ' ' || code == 0x7F;
    });
}

} // namespace

std::optional<std::string> ProgramCommandLine(const std::string &program, HWND window,
                                              const std::vector<std::string> &arguments,
                                              const std::vector<std::string> &chosen) {
    std::vector<std::string> words{program, "--window-id", std::to_string(window)};
    std::copy_if(arguments.begin(), arguments.end(), std::back_inserter(words),
                 [](const std::string &word) { return !DrawsOnTheRoot(word); });
    words.insert(words.end(), chosen.begin(), chosen.end());
    std::string commandLine;
    for (const std::string &word : words) {
        if (!CarriedWhole(word))
            return std::nullopt;
        if (!commandLine.empty())
            commandLine += ' ';
        commandLine += word.find(' ') == std::string::npos ? word : '"' + word + '"';
    }
    return commandLine;
}
