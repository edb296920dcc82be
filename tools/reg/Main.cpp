// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/reg/Commands.h"
#include "version/Version.h"

#include <iostream>
#include <string_view>

// Answers a lone --version itself and hands any other arguments, without the program name, to
// RunTool, whose result becomes the exit code.
int main(int argc, char **argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::cout << "tumblewick-reg " << TumblewickVersion << '\n';
        return 0;
    }
    return regtool::RunTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
