// SPDX-License-Identifier: GPL-2.0-or-later
// The display program of the X screen-saver daemon: the animation drawn into
// the daemon's window, at that window's size and with the user's settings,
// as the preview draws it into a preview box. It takes no input and asks for
// no password, as the daemon locks the screen itself; it ends on SIGTERM, or
// when the window goes.
#include "hack/HackArguments.h"
#include "platform/kernel/Kernel.h"
#include "platform/windows/Window.h"
#include "saver/savMode.h"
#include "shell/Preview.h"
#include "version/Version.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>

namespace {

constexpr char ProgramName[] = "tumblewick-hack";

constexpr char Usage[] =
    "Usage: tumblewick-hack [-root | -window | -window-id ID] [-display DISPLAY]\n"
    "Draws the Tumblewick! screen saver into a window of the X screen-saver daemon.\n"
    "\n"
    "  -window-id ID      draw into the window ID (decimal, or 0x and hexadecimal)\n"
    "  -root              draw into the daemon's window, named by XSCREENSAVER_WINDOW\n"
    "  -window            draw into a window of its own\n"
    "  -display DISPLAY   the X display to draw on\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "Options may be written with one dash or two. The daemon's options -fps, -no-fps,\n"
    "-install, -noinstall, -mono, -pair and -visual NAME are accepted and ignored.\n"
    "The settings are those of tumblewick /c. The program ends on SIGTERM or when\n"
    "its window is destroyed or closed.\n";

constexpr char OwnWindowClass[] = "TumblewickHackWindow";
constexpr char OwnWindowTitle[] = "Tumblewick!";
constexpr int OwnWindowWidth = 640;
constexpr int OwnWindowHeight = 480;

void Fail(const char *message) {
    std::fprintf(stderr, "%s: %s.\n", ProgramName, message);
    ExitProcess(1);
}

// A framed top-level window for a run by hand: closing it destroys it, and
// with it the preview's child, which ends the run.
HWND CreateOwnWindow() {
    WNDCLASSA windowClass;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = OwnWindowClass;
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, OwnWindowClass, OwnWindowTitle, WS_VISIBLE, 0, 0, OwnWindowWidth,
                           OwnWindowHeight, 0, nullptr, nullptr, nullptr);
}

} // namespace

int main(int argc, char **argv) {
    HackArguments arguments;
    try {
        arguments = ParseHackArguments(std::vector<std::string>(argv + 1, argv + argc),
                                       std::getenv("XSCREENSAVER_WINDOW"));
    } catch (const std::invalid_argument &error) {
        std::fprintf(stderr, "%s: %s.\nTry '%s --help'.\n", ProgramName, error.what(), ProgramName);
        return 1;
    }
    if (arguments.request == HackRequest::Help) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (arguments.request == HackRequest::Version) {
        std::printf("%s %s\n", ProgramName, TumblewickVersion);
        return 0;
    }
    if (!arguments.display.empty())
        setenv("DISPLAY", arguments.display.c_str(), 1);
    try {
        if (arguments.request == HackRequest::DrawInOwnWindow) {
            arguments.window = CreateOwnWindow();
            if (arguments.window == 0)
                Fail("no display can be reached");
        }
        // The preview's run, set up as the command line sets it up for /p.
        SaverMode = smPreview;
        ParamWindow = arguments.window;
        RECT area;
        if (!GetWindowRect(ParamWindow, &area))
            Fail("the window to draw in does not exist, or no display can be reached");
        RunPreview();
    } catch (const std::exception &error) {
        Fail(error.what());
    }
    ExitProcess(0);
}
