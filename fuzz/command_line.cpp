// SPDX-License-Identifier: GPL-2.0-or-later
// The command line as the system might hand it over: the input split at NUL
// bytes into argv words. Checks that the run mode and the two handles keep
// their rules whatever the words are.
#include "platform/framework/Runtime.h"
#include "platform/framework/SysUtils.h"
#include "saver/savMode.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A handle ParseCommandLine never produces here, to show values it failed to reset.
constexpr HWND Stale = 0xDEADBEEF;

void Require(bool condition) {
    if (!condition)
        __builtin_trap();
}

// The words as arguments, read without the runtime: quotes dropped, empty words skipped.
std::vector<std::string> Arguments(const std::vector<std::string> &words) {
    std::vector<std::string> arguments;
    for (const std::string &word : words) {
        std::string argument;
        for (char c : word) {
            if (c != '"')
                argument += c;
        }
        if (!argument.empty())
            arguments.push_back(argument);
    }
    return arguments;
}

// The mode read afresh: the letter after the switch character, of either case, alone.
TSaverMode ExpectedMode(const std::vector<std::string> &arguments) {
    if (arguments.empty())
        return smConfigure;
    const std::string &first = arguments[0];
    const char letter = first.size() == 2 ? static_cast<char>(first[1] | 0x20) : '\0';
    if (letter == 'c')
        return smConfigureOwned;
    if (letter == 'a' && arguments.size() >= 2)
        return smChangePassword;
    if (letter == 'p' && arguments.size() >= 2)
        return smPreview;
    return smRun;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // Without a display the foreground window is 0, so runs are fast and repeatable.
    unsetenv("DISPLAY");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::vector<std::string> words(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            words.emplace_back();
        else
            words.back() += static_cast<char>(data[i]);
    }
    std::vector<const char *> argv{"tumblewick"};
    for (const std::string &word : words)
        argv.push_back(word.c_str());
    SetCommandLineArguments(static_cast<int>(argv.size()), argv.data());

    SaverMode = static_cast<TSaverMode>(0);
    ParamWindow = Stale;
    OwnerWindow = Stale;
    ParseCommandLine();

    const std::vector<std::string> arguments = Arguments(words);
    Require(ParamCount() == static_cast<int>(arguments.size()));
    Require(SaverMode >= smConfigure && SaverMode <= smChangePassword);
    Require(SaverMode == ExpectedMode(arguments));
    const bool takesParamWindow = SaverMode == smPreview || SaverMode == smChangePassword;
    if (takesParamWindow)
        Require(ParamWindow == static_cast<HWND>(TryStrToInt(arguments[1]).value_or(0)));
    else
        Require(ParamWindow == 0);
    // OwnerWindow is 0 outside smConfigureOwned and smRun; inside them it is
    // the foreground window, and that is 0 too without a display.
    Require(OwnerWindow == 0);
    return 0;
}
