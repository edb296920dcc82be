// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The values a user chose for a display program's options, kept per
// program in HKEY_CURRENT_USER "Software\Halvane\Display programs\NAME"
// (one value per option, named by the option's id), and the program's
// arguments made from them. A value that is absent, of another form or
// outside what the description allows reads as the option's default, so
// that only the description's own texts and numbers ever reach the
// program's command line.
#include "platform/xscreensaver/Description.h"

#include <string>
#include <vector>

// The arguments for the options whose chosen value differs from the
// program's default, in the description's order, one word per element.
std::vector<std::string> ChosenArguments(const TDisplayProgramDescription &description);
