// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// XScreenSaver's display programs installed on this system: every
// description in the folders "xscreensaver/config" under the data folders
// of XDG_DATA_DIRS (default /usr/local/share and /usr/share) whose program
// is installed beside it, in the matching "libexec/xscreensaver" or
// "lib/xscreensaver" folder, as an executable file. A name described in
// two folders is taken from the first. Our own display program is not
// among them: it is our saver already.
#include "platform/xscreensaver/Description.h"

#include <optional>
#include <string>
#include <vector>

struct TInstalledDisplayProgram {
    // The description's native path: how a chosen program is named.
    std::string DescriptionPath;
    // The program's native path.
    std::string ProgramPath;
    TDisplayProgramDescription Description;
};

// Ordered by the description's file name.
std::vector<TInstalledDisplayProgram> InstalledDisplayPrograms();

// The installed program that the description at descriptionPath describes;
// nothing when that path is not the description of an installed program
// (any other file, a program not installed, a folder not searched).
std::optional<TInstalledDisplayProgram> FindDisplayProgram(const std::string &descriptionPath);

// True when path names a description file (by its ".xml" ending), the form
// in which a chosen display program is stored.
bool IsDescriptionPath(const std::string &path);
