// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The framework's registry classes on HKEY_CURRENT_USER.
//
// TRegistry keeps one current key. A key path given to it is taken below the
// current key, or below the root when no key is open or the path begins with
// a backslash. Every key is opened with full access and created non-volatile.
#include "platform/framework/SysUtils.h"
#include "platform/registry/Registry.h"

#include <cstdint>
#include <optional>
#include <string>

// Messages of ERegistryException; %s stands for the key or value name.
inline constexpr char SRegCreateFailed[] = "Failed to create key %s";
inline constexpr char SRegGetDataFailed[] = "Failed to get data for '%s'";
inline constexpr char SRegSetDataFailed[] = "Failed to set data for '%s'";
inline constexpr char SInvalidRegType[] = "Invalid data type for '%s'";

class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

class TRegistry {
public:
    TRegistry() = default;
    TRegistry(const TRegistry &) = delete;
    TRegistry &operator=(const TRegistry &) = delete;
    virtual ~TRegistry();

    HKEY RootKey() const { return HKEY_CURRENT_USER; }
    // The open key, or null when none is open.
    HKEY CurrentKey() const { return FCurrentKey; }

    // Opens key (creating every missing key on its path when canCreate) and
    // makes it the current key; false, with the current key unchanged, when
    // it cannot be opened.
    bool OpenKey(const std::string &key, bool canCreate);
    // The registry's answer to the last opening of a key: ERROR_SUCCESS, or
    // why it failed (ERROR_FILE_NOT_FOUND when the key does not exist).
    LONG LastError() const { return FLastError; }
    void CloseKey();
    // True when key exists and can be opened.
    bool KeyExists(const std::string &key);
    // Deletes key with everything under it, each key after all keys beneath it.
    bool DeleteKey(const std::string &key);

    // The current key's value as text up to its first NUL; empty data is the
    // empty text whatever its type. Raises ERegistryException when the value
    // is absent, its data cannot be fetched or are not of a string type.
    std::string ReadString(const std::string &name);
    // As ReadString, but nothing when the value is absent.
    std::optional<std::string> ReadStringIfPresent(const std::string &name);
    // Stores text as REG_SZ with a terminating NUL; raises ERegistryException.
    void WriteString(const std::string &name, const std::string &value);
    // The current key's REG_DWORD value, nothing when it is absent. Raises
    // ERegistryException when its data cannot be fetched or are not four
    // bytes of REG_DWORD.
    std::optional<std::int32_t> ReadIntegerIfPresent(const std::string &name);
    // Stores value as REG_DWORD; raises ERegistryException.
    void WriteInteger(const std::string &name, std::int32_t value);
    // Deletes the current key's value; true when it is gone, or was never there.
    bool DeleteValue(const std::string &name);

protected:
    // Opens path as the class takes it, without making it current; null when
    // it cannot be opened. The caller closes it.
    HKEY OpenSubKey(const std::string &path, bool canCreate) const;

private:
    // The key below which path is taken: the root or the current key.
    HKEY BaseKeyFor(const std::string &path) const;
    void ChangeKey(HKEY key);

    HKEY FCurrentKey = nullptr;
    mutable LONG FLastError = ERROR_SUCCESS;
};

// Sections are keys below the current key; each read or write opens its
// section key and closes it again.
class TRegIniFile : public TRegistry {
public:
    // Opens fileName below the root, creating every missing key on it.
    explicit TRegIniFile(const std::string &fileName);

    // Absent section or value: the default. Empty data: the empty text.
    std::string ReadString(const std::string &section, const std::string &ident,
                           const std::string &fallback);
    // The text of the value with a leading "0x" or "0X" read as "$"; a text
    // that is not an integer gives the default.
    std::int32_t ReadInteger(const std::string &section, const std::string &ident,
                             std::int32_t fallback);
    // The integer read with default 1 or 0, true when not 0.
    bool ReadBool(const std::string &section, const std::string &ident, bool fallback);

    // Creates the section key when missing and stores the text as REG_SZ.
    void WriteString(const std::string &section, const std::string &ident,
                     const std::string &value);
    void WriteInteger(const std::string &section, const std::string &ident, std::int32_t value);
    void WriteBool(const std::string &section, const std::string &ident, bool value);

    // Deletes the section key with everything under it.
    void EraseSection(const std::string &section);

    using TRegistry::ReadString;
    using TRegistry::WriteString;
};

// The integer rule of TRegIniFile::ReadInteger on a text already read.
std::int32_t RegIniTextToInt(std::string_view text, std::int32_t fallback);
