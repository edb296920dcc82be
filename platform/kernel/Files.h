// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Windows-style paths on the Linux file system. "C:\" is drive C's folder:
// $TUMBLEWICK_DRIVE_C, else the build tree's copy beside the executable
// (drive_c), else the folder installed with the program (by default
// ../share/tumblewick/drive_c from the programs' folder). Backslashes
// separate components, and a component that does not exist as written
// matches an entry of the folder that differs only in ASCII letter case. A
// native absolute path ("/home/...") stands as it is.
#include <string>

std::string DriveCFolder();

// The native path for fileName; a path on a drive other than C, or a
// relative one, is returned unchanged and simply fails to open.
std::string MapFileName(const std::string &fileName);
