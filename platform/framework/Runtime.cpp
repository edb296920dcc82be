// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/framework/Runtime.h"

#include <algorithm>
#include <vector>

namespace {

// The program path first, then the words.
std::vector<std::string> Arguments{std::string()};

} // namespace

void SetCommandLineArguments(int argc, const char *const *argv) {
    // The list starts over with exactly one element, empty when argc is 0 or argv[0] is null, so
    // ParamCount never falls below 0.
    Arguments.assign(1, argc > 0 && argv[0] ? std::string(argv[0]) : std::string());
    for (int i = 1; i < argc; ++i) {
        if (!argv[i])
            continue;
        std::string word(argv[i]);
        // Quotes go wherever they stand in the word: a"b c"d is stored as ab cd, and a lone pair
        // of quotes leaves nothing to store.
        word.erase(std::remove(word.begin(), word.end(), '"'), word.end());
        if (!word.empty())
            Arguments.push_back(std::move(word));
    }
}

int ParamCount() {
    return static_cast<int>(Arguments.size()) - 1;
}

std::string ParamStr(int index) {
    if (index < 0 || index > ParamCount())
        return std::string();
    return Arguments[static_cast<std::size_t>(index)];
}
