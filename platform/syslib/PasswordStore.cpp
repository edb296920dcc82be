// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/syslib/PasswordStore.h"

#include "platform/framework/DesktopKey.h"
#include "platform/framework/Registry.h"

#include <sodium.h>

namespace {

// Turns passwords into Argon2id strings and keeps one such string in a registry value. A new
// password passes through HashPassword to StorePasswordHash; an entry is checked by giving
// PasswordMatchesHash the string from ReadStoredPassword. Reading reports None only for an absent
// or empty value and Unreadable for other failures, because on None the screen-saver check accepts
// the login password instead.
constexpr std::string_view HashPrefix = "$argon2id$";

// sodium_init may be called any number of times, from any thread.
bool SodiumReady() {
    // The result is 0 the first time, 1 when already initialised and -1 on failure.
    return sodium_init() >= 0;
}

bool IsPasswordHash(const std::string &text) {
    // An embedded zero would hide the data after it from the C function. That function gives -1
    // only for a string it cannot parse, so a hash made with other cost limits still counts as
    // valid.
    return text.starts_with(HashPrefix) && text.find('\0') == std::string::npos && SodiumReady() &&
           crypto_pwhash_str_needs_rehash(text.c_str(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != -1;
}

} // namespace

StoredPassword ReadStoredPassword() {
    TRegistry registry;
    if (!registry.OpenKey(DesktopKey, false))
        return {registry.LastError() == ERROR_FILE_NOT_FOUND ? PasswordState::None
                                                             : PasswordState::Unreadable,
                {}};
    // Every hash fits; longer data are no hash (ERROR_MORE_DATA).
    char data[crypto_pwhash_STRBYTES];
    DWORD type = REG_NONE;
    DWORD size = sizeof data;
    const LONG result = RegQueryValueExA(registry.CurrentKey(), ScreenSaveDataValue, nullptr, &type,
                                         reinterpret_cast<BYTE *>(data), &size);
    if (result == ERROR_FILE_NOT_FOUND)
        return {};
    if (result != ERROR_SUCCESS || type != REG_SZ)
        return {PasswordState::Unreadable, {}};
    // The size may count the final zero. Just one is dropped; a further zero stays in the text and
    // makes it unreadable.
    std::string text(data, size);
    if (text.ends_with('\0'))
        text.pop_back();
    if (text.empty())
        return {};
    if (!IsPasswordHash(text))
        return {PasswordState::Unreadable, {}};
    return {PasswordState::Set, std::move(text)};
}

bool StorePasswordHash(const std::string &hash) {
    TRegistry registry;
    if (!registry.OpenKey(DesktopKey, true))
        return false;
    if (hash.empty())
        return registry.DeleteValue(ScreenSaveDataValue);
    // A refused write arrives as an exception, while opening and deleting report by their result.
    try {
        registry.WriteString(ScreenSaveDataValue, hash);
    } catch (const ERegistryException &) {
        return false;
    }
    return true;
}

std::optional<std::string> HashPassword(std::string_view password) {
    if (!SodiumReady())
        return std::nullopt;
    char hash[crypto_pwhash_STRBYTES];
    // Each call draws a new random salt, so the same password gives a different string every time;
    // compare through PasswordMatchesHash, never by text.
    if (crypto_pwhash_str(hash, password.data(), password.size(),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return std::nullopt;
    return std::string(hash);
}

bool PasswordMatchesHash(std::string_view password, const std::string &hash) {
    return SodiumReady() &&
           crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}
