// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The command line that runs an installed display program into a window
// of ours: the program, its description's own arguments without the ones
// that make it draw on the whole screen, the window's id and the options
// the user chose. No shell reads it: the platform splits it into the
// program's words, so every word must come through that splitting whole.
#include "platform/WinTypes.h"

#include <optional>
#include <string>
#include <vector>

// program, then "--window-id" and the decimal id of window, then the words
// of arguments without "-root" and "--root", then chosen; a word with a
// blank is quoted. Nothing when a word cannot be carried: an empty one, or
// one with a double quote or a control character.
std::optional<std::string> ProgramCommandLine(const std::string &program, HWND window,
                                              const std::vector<std::string> &arguments,
                                              const std::vector<std::string> &chosen);
