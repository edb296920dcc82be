// SPDX-License-Identifier: GPL-2.0-or-later
// tumblewick-host: one of XScreenSaver's display programs as a saver of
// ours. The first argument names the program's description; the saver
// command line follows it and is read as our saver reads its own.
#include "host/HostedFullScreen.h"
#include "host/HostedRun.h"
#include "host/OptionsDialog.h"
#include "platform/framework/Application.h"
#include "platform/framework/Runtime.h"
#include "platform/kernel/Kernel.h"
#include "saver/savMode.h"
#include "shell/FullScreenRun.h"
#include "shell/Password.h"
#include "version/Version.h"

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

namespace {

constexpr char ApplicationTitle[] = "Tumblewick!";

constexpr char Usage[] =
    "Usage: tumblewick-host DESCRIPTION [/s | /p ID | /c | /a ID]\n"
    "Runs the display program that DESCRIPTION (its XML file) describes as a screen saver.\n"
    "\n"
    "  /s        run it full screen, as the screen saver and lock\n"
    "  /p ID     run it inside the X11 window ID\n"
    "  /c        open its settings dialog, owned by the active window\n"
    "  /a ID     change the screen-saver password, in front of window ID\n"
    "  (none)    open its settings dialog\n"
    "  --help    show this help and exit\n"
    "  --version show the version and exit\n";

} // namespace

int main(int argc, char **argv) {
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (first == "--help" || first == "--version") {
        if (first == "--help")
            std::fputs(Usage, stdout);
        else
            std::printf("tumblewick-host %s\n", TumblewickVersion);
        return 0;
    }
    // Without a description there is no program to run.
    if (first.empty()) {
        std::fputs(Usage, stderr);
        return 2;
    }
    try {
        // The description stands where a saver's own path stands.
        SetCommandLineArguments(argc - 1, argv + 1);
        ParseCommandLine();
        switch (SaverMode) {
        case smRun:
            RunFullScreen<TfrmHostedFullScreen>(ApplicationTitle);
            break;
        case smConfigure:
        case smConfigureOwned:
            Application->Initialize();
            Application->Title = ApplicationTitle;
            RunOptionsDialog(ParamStr(0));
            break;
        case smPreview:
            RunHostedPreview(ParamStr(0), ParamWindow);
            break;
        case smChangePassword:
            if (ParamWindow != 0)
                ChangePassword();
            break;
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s: %s.\n", ApplicationTitle, error.what());
        ExitProcess(1);
    }
    ExitProcess(0);
}
