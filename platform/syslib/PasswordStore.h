#pragma once

// The screen-saver password as the system libraries keep it: only an Argon2id
// hash string, in HKEY_CURRENT_USER "Control Panel\desktop", value
// "ScreenSave_Data" (REG_SZ). A password is set exactly when that value holds
// such a hash; an absent, empty, unreadable or foreign value means none.
#include <optional>
#include <string>
#include <string_view>

// The stored hash, or empty text when no password is set.
std::string StoredPasswordHash();

// Stores hash, or removes the value when hash is empty, so that no password
// is set. False when the hive refuses.
bool StorePasswordHash(const std::string &hash);

// The two slow steps. They touch neither the hive nor Qt, so they may run on
// a thread of their own while the UI thread goes on serving its loop.
std::optional<std::string> HashPassword(std::string_view password);
bool PasswordMatchesHash(std::string_view password, const std::string &hash);
