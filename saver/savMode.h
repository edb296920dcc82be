// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The run mode and the program-wide values fixed from the command line at
// start-up. They are written once, before any window or thread of the
// program exists, and only read afterwards.
#include "platform/WinTypes.h"

#include <cstdint>

enum TSaverMode : std::int32_t {
    smConfigure = 1,
    smConfigureOwned,
    smRun,
    smPreview,
    smChangePassword
};

extern TSaverMode SaverMode;
// The window given as the second argument in smPreview and smChangePassword; 0 otherwise.
extern HWND ParamWindow;
// The foreground window at start-up in smConfigureOwned and smRun; 0 otherwise.
extern HWND OwnerWindow;

// Sets the three values from the command line. Nothing on the command line
// is an error: whatever selects no other mode runs the saver.
void ParseCommandLine();

// Sets ParamWindow from the second argument: a signed 32-bit decimal number
// or "$" and hexadecimal digits after any leading blanks; anything else is 0.
void ReadParamWindow();
