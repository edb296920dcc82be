// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/FullScreenRun.h"

#include "platform/kernel/Kernel.h"
#include "platform/windows/SessionType.h"

#include <cstdio>

namespace {

constexpr char WaylandRefusal[] =
    "the full-screen saver and the idle launcher need an X11 session; in this Wayland "
    "session they could neither cover the screen nor take its input";

} // namespace

// RunFullScreen calls this before it initialises the application, so a refused run never creates a
// form.
void RefuseWaylandSession(const char *title) {
    if (!InWaylandSession())
        return;
    std::fprintf(stderr, "%s: %s\n", title, WaylandRefusal);
    // ExitProcess does not return, so RunFullScreen goes no further after a refusal.
    ExitProcess(1);
}
