// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The tool's hold on the hive: an open key that closes itself, and the reads
// and writes the commands need, each failure raised as a ToolError that
// names the key or value.
#include "tools/reg/RegValue.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace regtool {

class RegKey {
public:
    // The key at path below the root; raises when it does not exist.
    static RegKey Open(std::string_view path);
    // The key at path below the root, creating every missing key on it.
    static RegKey Create(std::string_view path);

    RegKey(const RegKey &) = delete;
    RegKey &operator=(const RegKey &) = delete;
    RegKey(RegKey &&other) noexcept;
    RegKey &operator=(RegKey &&other) noexcept;
    ~RegKey();

    const std::string &Path() const { return FPath; }
    RegKey OpenSubKey(std::string_view name) const;

    // Names of the subkeys in the hive's order (alphabetical, case ignored).
    std::vector<std::string> SubKeyNames() const;
    // Values with their data, in the order they were first stored.
    std::vector<RegValue> Values() const;
    // The value of that name (case ignored) under its stored name, or nothing.
    std::optional<RegValue> FindValue(std::string_view name) const;
    void SetValue(const RegValue &value) const;
    // Raises when there is no such value.
    void DeleteValue(std::string_view name) const;

private:
    RegKey(HKEY key, std::string path) : FKey(key), FPath(std::move(path)) {}

    // Buffers sized for the key's longest value name and data, kept from one
    // value to the next; empty until the first value is read.
    struct ValueBuffers {
        std::string name;
        std::vector<BYTE> data;
    };
    // One value by its index; false past the last one. Without data only
    // the size is read (value.data holds that many zero bytes).
    bool ValueAt(DWORD index, bool withData, ValueBuffers &buffers, RegValue &value) const;

    HKEY FKey = nullptr;
    std::string FPath;
};

// The path with every key named as it was created; raises when a key on it
// does not exist.
std::string StoredKeyPath(std::string_view path);

// What a registry error code means, for a message.
std::string RegistryErrorText(LONG error);

} // namespace regtool
