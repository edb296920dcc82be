// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Learning that another process has changed the registry hive, without
// asking again and again: the file system reports each change.
#include <functional>

// Calls changed, from the application's event loop, after the hive file of
// the current user has been written, and once more when the writes have
// settled for half a second. Opening and reading the hive, which leaves its
// contents as they were, is not reported. False when the hive's folder
// cannot be watched.
bool WatchHive(std::function<void()> changed);
