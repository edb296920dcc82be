// The program: reads the run mode from the command line, runs that one mode,
// and ends the process at once.
#include "config/savConf.h"
#include "platform/framework/Application.h"
#include "platform/framework/Runtime.h"
#include "platform/kernel/Kernel.h"
#include "platform/windows/User.h"
#include "saver/savMode.h"
#include "shell/Password.h"
#include "shell/Preview.h"
#include "shell/savRun.h"

#include <cstdio>
#include <exception>
#include <string>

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

} // namespace

int main(int argc, char **argv) {
    try {
        SetCommandLineArguments(argc, argv);
        ParseCommandLine();
        switch (SaverMode) {
        case smRun:
            Application->Initialize();
            Application->Title = ApplicationTitle;
            Application->CreateForm<TfrmFullScreen>();
            Application->Run();
            if (OwnerWindow != 0)
                SetForegroundWindow(OwnerWindow);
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
