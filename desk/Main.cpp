// The display settings' Screen Saver page as a program of its own.
#include "desk/ScreenSaverPage.h"
#include "platform/framework/Application.h"
#include "platform/framework/Runtime.h"
#include "platform/kernel/Kernel.h"

#include <cstdio>
#include <exception>

namespace {

constexpr char ApplicationTitle[] = "Display Properties";

} // namespace

int main(int argc, char **argv) {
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
