// SPDX-License-Identifier: GPL-2.0-or-later
// The program: reads the run mode from the command line, runs that one mode,
// and ends the process at once.
#include "config/savConf.h"
#include "platform/framework/Application.h"
#include "platform/framework/Runtime.h"
#include "platform/kernel/Kernel.h"
#include "saver/savMode.h"
#include "shell/FullScreenRun.h"
#include "shell/Password.h"
#include "shell/Preview.h"
#include "shell/savRun.h"
#include "version/Version.h"

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

namespace {

constexpr char ApplicationTitle[] = "Tumblewick!";

// An error that escapes the run, as one line on standard error.
void ReportError(const std::exception &error) {
    std::string message = error.what();
    for (char &c : message) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    std::fprintf(stderr, "%s: %s.\n", ApplicationTitle, message.c_str());
}

constexpr char Usage[] =
    "Usage: tumblewick [/s | /p ID | /c | /a ID]\n"
    "A screen saver: one picture bounces across the screen, over black or the desktop.\n"
    "\n"
    "  /s        run the saver full screen\n"
    "  /p ID     draw a live preview inside the X11 window ID\n"
    "  /c        open the settings dialog, owned by the active window\n"
    "  /a ID     change the screen-saver password, in front of window ID\n"
    "  (none)    open the settings dialog\n"
    "  --help    show this help and exit\n"
    "  --version show the version and exit\n"
    "\n"
    "Any character may stand for the slash (-s works as /s); ID is decimal or\n"
    "$-prefixed hexadecimal. Any other command line runs the saver full screen.\n";

// The two words no saver host passes, answered before the saver's own
// command line is read. True when one was answered.
bool AnswerInformationRequest(int argc, char **argv) {
    if (argc < 2)
        return false;
    const std::string_view word = argv[1];
    if (word == "--help")
        std::fputs(Usage, stdout);
    else if (word == "--version")
        std::printf("tumblewick %s\n", TumblewickVersion);
    else
        return false;
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (AnswerInformationRequest(argc, argv))
        return 0;
    try {
        SetCommandLineArguments(argc, argv);
        ParseCommandLine();
        switch (SaverMode) {
        case smRun:
            RunFullScreen<TfrmFullScreen>(ApplicationTitle);
            break;
        case smConfigure:
        case smConfigureOwned:
            Application->Initialize();
            Application->CreateForm<TfrmConfig>();
            Application->Run();
            break;
        case smPreview:
            if (ParamWindow != 0)
                RunPreview();
            break;
        case smChangePassword:
            if (ParamWindow != 0)
                ChangePassword();
            break;
        }
    } catch (const std::exception &error) {
        ReportError(error);
        ExitProcess(1);
    }
    // Whatever the run leaves behind (forms, a stopping animation thread) ends
    // with the process; nothing is cleaned up or waited for.
    ExitProcess(0);
}
