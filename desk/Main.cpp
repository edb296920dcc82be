// SPDX-License-Identifier: GPL-2.0-or-later
// The display settings' Screen Saver page as a program of its own.
#include "desk/ScreenSaverPage.h"
#include "platform/framework/Application.h"
#include "platform/framework/Runtime.h"
#include "platform/kernel/Kernel.h"
#include "version/Version.h"

#include <cstdio>
#include <exception>
#include <string_view>

namespace {

// Answers the two information options directly, and otherwise creates the Screen Saver form and
// runs the application until it ends. An exception that reaches main is printed to stderr and
// turned into exit code 1.
constexpr char ApplicationTitle[] = "Display Properties";

constexpr char Usage[] =
    "Usage: tumblewick-settings [--help | --version]\n"
    "The Screen Saver page: choose, preview, set up and protect the screen saver.\n";

} // namespace

int main(int argc, char **argv) {
    // An option counts only when it stands alone: "--help x" has argc 3, falls through to the
    // usage text on stderr and returns 1. These answers come before Initialize, so they need no
    // form.
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::printf("tumblewick-settings %s\n", TumblewickVersion);
        return 0;
    }
    if (argc > 1) {
        std::fputs(Usage, stderr);
        return 1;
    }
    try {
        SetCommandLineArguments(argc, argv);
        Application->Initialize();
        Application->Title = ApplicationTitle;
        Application->CreateForm<TfrmDisplayProperties>();
        Application->Run();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "tumblewick-settings: %s.\n", error.what());
        ExitProcess(1);
    }
    ExitProcess(0);
}
