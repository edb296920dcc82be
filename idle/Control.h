// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// How other processes talk to the launcher that runs on their display: it
// holds the selection LauncherSelection with a hidden window of its own,
// which these messages reach as messages sent with an answer.
#include "platform/windows/Window.h"

inline constexpr char LauncherSelection[] = "_TUMBLEWICK_IDLE";
inline constexpr char LauncherClass[] = "TumblewickIdleLauncher";

constexpr UINT WM_APP = 0x8000;
// Start the saver now: answered 1 when it starts or runs already, 0 when
// no saver is chosen.
constexpr UINT WM_IDLE_ACTIVATE = WM_APP + 1;
// Lock the screen: answered 1 when the saver starts or runs, 0 when it
// cannot lock (no saver chosen, or "Password protected" off).
constexpr UINT WM_IDLE_LOCK = WM_APP + 2;
// Describe the state in the window's title: answered 1 once it is there.
constexpr UINT WM_IDLE_STATUS = WM_APP + 3;
// End the launcher: answered 1, or 0 while a password-protected saver runs.
constexpr UINT WM_IDLE_EXIT = WM_APP + 4;
// The answer to WM_IDLE_ACTIVATE and WM_IDLE_LOCK while another screen
// saver runs in the session, to which the launcher gives way.
constexpr LRESULT GivingWayAnswer = 2;

// The client's side: sends command to the launcher of this display and
// prints what a person wants to know. Answers the exit code: 0 done, 1
// refused, no launcher, or no answer.
int RunControl(UINT command);
