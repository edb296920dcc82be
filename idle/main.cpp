// SPDX-License-Identifier: GPL-2.0-or-later
// tumblewick-idle: the per-session idle launcher, and the commands that
// talk to the launcher running on this display.
#include "idle/Control.h"
#include "idle/Launcher.h"
#include "platform/kernel/Kernel.h"
#include "platform/windows/SessionType.h"
#include "version/Version.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr char Usage[] =
    "Usage: tumblewick-idle [OPTION]\n"
    "Starts the screen saver chosen on the Screen Saver page when the desktop is idle,\n"
    "on a lock request and before the machine sleeps. Without an option it runs as the\n"
    "launcher of this display; the options talk to that launcher.\n"
    "\n"
    "  --activate  start the screen saver now\n"
    "  --lock      start the screen saver now; it asks for the password on closing\n"
    "  --status    print whether the saver is active, whether the screen is locked,\n"
    "              the inhibitions held and by whom, and the seconds since the\n"
    "              last input\n"
    "  --exit      end the launcher\n"
    "  --help      print this help and exit\n"
    "  --version   print the version and exit\n";

struct Command {
    const char *Option;
    UINT Message;
};

// Each entry pairs an option with the message RunControl sends for it. A new command also needs a
// case in Launcher::Handle; without one its message falls to DefWindowProcA.
constexpr Command Commands[] = {
    {"--activate", WM_IDLE_ACTIVATE},
    {"--lock", WM_IDLE_LOCK},
    {"--status", WM_IDLE_STATUS},
    {"--exit", WM_IDLE_EXIT},
};

int Run(int argc, char **argv) {
    if (argc == 1 && InWaylandSession()) {
        // Under XWayland its saver could neither cover the screen nor take
        // the input, and no X11 timer sees the session's idleness.
        std::fputs("tumblewick-idle: the full-screen saver and the idle launcher need an X11 "
                   "session; in this Wayland session they could neither cover the screen nor "
                   "take its input\n",
                   stderr);
        return 1;
    }
    if (argc == 1)
        return Launcher().Run();
    const char *option = argv[1];
    if (argc == 2 && std::strcmp(option, "--help") == 0) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(option, "--version") == 0) {
        std::printf("tumblewick-idle %s\n", TumblewickVersion);
        return 0;
    }
    for (const Command &command : Commands) {
        if (argc == 2 && std::strcmp(option, command.Option) == 0)
            return RunControl(command.Message);
    }
    if (argc == 2)
        std::fprintf(stderr, "tumblewick-idle: unknown option '%s'\n", option);
    else
        std::fprintf(stderr, "tumblewick-idle: one option at most\n");
    std::fprintf(stderr, "Try 'tumblewick-idle --help'.\n");
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    // Ends at once, without tearing down the application object and the
    // bus connections that live as long as the process.
    ExitProcess(static_cast<UINT>(Run(argc, argv)));
}
