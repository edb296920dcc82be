// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The screen-saver password as the system libraries keep it: only an Argon2id
// hash string, in HKEY_CURRENT_USER "Control Panel\desktop", value
// "ScreenSave_Data" (REG_SZ). An absent key or value, or empty text, means
// that no password is set. A value that is there but cannot be read as such
// a hash (another type, a malformed hash, a hive that cannot be read) is a
// password that nobody can enter: the lock stays shut, and only setting a new
// password opens it again.
#include <optional>
#include <string>
#include <string_view>

enum class PasswordState { None, Set, Unreadable };

struct StoredPassword {
    PasswordState state = PasswordState::None;
    std::string hash; // the Argon2id hash string when state is Set
};

StoredPassword ReadStoredPassword();

// Stores hash, or removes the value when hash is empty, so that no password
// is set. False when the hive refuses.
bool StorePasswordHash(const std::string &hash);

// The two slow steps. They touch neither the hive nor Qt, so they may run on
// a thread of their own while the UI thread goes on serving its loop.
std::optional<std::string> HashPassword(std::string_view password);
bool PasswordMatchesHash(std::string_view password, const std::string &hash);
