// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Finding, opening and checking the file that holds a hive.
//
// A hive file is an SQLite database marked as ours: its application_id is
// HiveApplicationId and its user_version the schema version. A missing or
// empty file is made ours. A file of an earlier build (no mark, exactly the
// tables of schema 0) is adopted and marked. Any other database is refused
// untouched: no byte of it changes, and the failure names the file and why.
//
// A file that this process may read but not write (or whose folder it may not
// write) opens read-only, and one that does not exist and cannot be created
// reads as an empty hive; the hive then refuses writes and says why.
#include <cstdint>
#include <filesystem>
#include <string>

struct sqlite3;

namespace registry {

// The four bytes "TwRg".
constexpr std::int32_t HiveApplicationId = 0x54775267;
// 1 added the index that lists a key's values in their order.
constexpr int HiveSchemaVersion = 1;

struct OpenedHiveFile {
    sqlite3 *database = nullptr; // null when the file cannot be used
    // Set when the hive can only be read: why, naming the file. On a failure
    // to open, why the file cannot be used.
    std::string reason;
};

// The file of the current user's hive as the environment names it now.
std::filesystem::path HivePath();

// Opens the hive at path, creating it (mode 0600) when missing.
OpenedHiveFile OpenHiveFile(const std::filesystem::path &path);

} // namespace registry
