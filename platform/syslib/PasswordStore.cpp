#include "platform/syslib/PasswordStore.h"

#include "platform/framework/Registry.h"

#include <sodium.h>

namespace {

constexpr char DesktopKey[] = "\\Control Panel\\desktop";
constexpr char HashValue[] = "ScreenSave_Data";
constexpr std::string_view HashPrefix = "$argon2id$";

// sodium_init may be called any number of times, from any thread.
bool SodiumReady() {
    return sodium_init() >= 0;
}

} // namespace

std::string StoredPasswordHash() {
    TRegistry registry;
    if (!registry.OpenKey(DesktopKey, false))
        return {};
    std::string hash;
    try {
        hash = registry.ReadString(HashValue);
    } catch (const ERegistryException &) {
        return {};
    }
    return hash.starts_with(HashPrefix) ? hash : std::string();
}

bool StorePasswordHash(const std::string &hash) {
    TRegistry registry;
    if (!registry.OpenKey(DesktopKey, true))
        return false;
    if (hash.empty()) {
        const LONG result = RegDeleteValueA(registry.CurrentKey(), HashValue);
        return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
    }
    try {
        registry.WriteString(HashValue, hash);
    } catch (const ERegistryException &) {
        return false;
    }
    return true;
}

std::optional<std::string> HashPassword(std::string_view password) {
    if (!SodiumReady())
        return std::nullopt;
    char hash[crypto_pwhash_STRBYTES];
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
