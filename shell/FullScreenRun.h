// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The full-screen saver's run, with the form that covers the screen: in an
// X11 session the form runs until it closes, and the window that was in
// front before gets the foreground back. In a Wayland session the run
// refuses with one line on standard error and exit status 1, since under
// XWayland no window could cover the screen or take its input.
#include "platform/framework/Application.h"
#include "platform/windows/User.h"
#include "saver/savMode.h"

// Ends the process with the refusal when the session is a Wayland one;
// title begins the line.
void RefuseWaylandSession(const char *title);

template <class TFullScreenForm> void RunFullScreen(const char *title) {
    RefuseWaylandSession(title);
    Application->Initialize();
    Application->Title = title;
    Application->CreateForm<TFullScreenForm>();
    Application->Run();
    if (OwnerWindow != 0)
        SetForegroundWindow(OwnerWindow);
}
