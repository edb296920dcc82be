// SPDX-License-Identifier: GPL-2.0-or-later
#include "idle/Control.h"

#include "platform/session/Selection.h"
#include "platform/windows/User.h"

#include <cstdio>
#include <string>

namespace {

// The launcher answers at once; this only bounds a launcher that hangs.
constexpr UINT ControlTimeoutMs = 5000;
// Long enough for the status of many inhibitions.
constexpr int StatusSize = 16384;

// Words the answer 0, whose meaning depends on the command that was sent.
const char *Refusal(UINT command) {
    switch (command) {
    case WM_IDLE_ACTIVATE:
        return "no screen saver is chosen";
    case WM_IDLE_LOCK:
        return "cannot lock: no screen saver is chosen or \"Password protected\" is off";
    case WM_IDLE_EXIT:
        return "a password-protected screen saver is running; the launcher stays until it ends";
    default:
        return "the launcher refused";
    }
}

} // namespace

int RunControl(UINT command) {
    const HWND launcher = SelectionOwner(LauncherSelection);
    if (launcher == 0) {
        std::fprintf(stderr, "tumblewick-idle: no launcher runs on this display\n");
        return 1;
    }
    std::uintptr_t result = 0;
    // Two results are in play: the return value says whether an answer came in time, while result
    // holds that answer and means something only after success.
    if (!SendMessageTimeoutA(launcher, command, 0, 0, SMTO_NORMAL, ControlTimeoutMs, &result)) {
        std::fprintf(stderr, "tumblewick-idle: the launcher did not answer\n");
        return 1;
    }
    // Tested on its own because this answer is 2, not 0: the refusal check below would let it
    // through and the command would exit as done.
    if (result == static_cast<std::uintptr_t>(GivingWayAnswer)) {
        std::fprintf(stderr, "tumblewick-idle: another screen saver runs in this session; the "
                             "launcher gives way to it\n");
        return 1;
    }
    if (result == 0) {
        std::fprintf(stderr, "tumblewick-idle: %s\n", Refusal(command));
        return 1;
    }
    if (command == WM_IDLE_STATUS) {
        // The launcher sets its window title before it answers, so the text read now is the state
        // just asked for. The resize to the returned length cuts off the unused zero bytes.
        std::string status(StatusSize, '\0');
        status.resize(
            static_cast<std::size_t>(GetWindowTextA(launcher, status.data(), StatusSize)));
        std::printf("%s\n", status.c_str());
    }
    return 0;
}
