// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Programs run as an ordinary user would run them: other desktops' savers
// start no display program for root, so under root they run as the
// unprivileged user nobody (through setpriv), handed the files they need
// first; otherwise as the caller.
#include "tests/support/RunProgram.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Gives the user every file under folder; true when done (at once unless root).
bool HandOverToUser(const std::filesystem::path &folder);
// words: the program, then its arguments.
std::unique_ptr<RunningProgram> StartAsUser(const std::vector<std::string> &words);
ProgramResult RunAsUser(const std::vector<std::string> &words);

// What ~/.xscreensaver holds for XScreenSaver's daemon to show one program
// at once when activated, without fading, splash, lock or monitor power;
// the `programs:` line naming the program follows.
inline constexpr char XScreenSaverOneProgram[] = "mode: one\n"
                                                 "selected: 0\n"
                                                 "lock: False\n"
                                                 "fade: False\n"
                                                 "unfade: False\n"
                                                 "splash: False\n"
                                                 "dpmsEnabled: False\n";
