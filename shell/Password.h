// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The screen-saver password: whether the user's desktop settings require one,
// the check before the full-screen saver closes, and the change-password run.
// Checking and changing are left to the system's libraries, loaded from the
// system folder at each call and released before it returns. None of these
// shows a message or raises: every failure falls back silently.
#include "platform/WinTypes.h"

// True when HKCU "Control Panel\desktop" holds "ScreenSaveUsePassword" as a
// non-zero 32-bit integer, or holds it in any other form or unreadable, or
// when the key cannot be read (the hive is locked or unusable). False when
// the key or the value is missing, or the value is 0. Read afresh at every
// call.
bool PasswordRequired();

// Asks PASSWORD.CPL's VerifyScreenSavePwd, in front of window, and waits for
// its answer: true when the saver may close. True without asking when the
// library or its routine is missing.
bool VerifyPassword(HWND window);

// Has MPR.DLL's PwdChangePasswordA change the screen-saver password in a
// dialog owned by ParamWindow. Nothing happens when the library or its
// routine is missing.
void ChangePassword();
