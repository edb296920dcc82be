// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Where the system's libraries are found: in the system folder.
#include <string>

// systemDirectory, a backslash unless it already ends with one, and fileName;
// fileName alone when systemDirectory is empty.
std::string JoinSystemPath(const std::string &systemDirectory, const std::string &fileName);

// fileName in the folder that GetSystemDirectoryA reports.
std::string SystemLibraryPath(const std::string &fileName);
