// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/framework/Registry.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// An open key that closes itself.
class KeyHolder {
public:
    explicit KeyHolder(HKEY key) : FKey(key) {}
    KeyHolder(const KeyHolder &) = delete;
    KeyHolder &operator=(const KeyHolder &) = delete;
    ~KeyHolder() {
        if (FKey)
            RegCloseKey(FKey);
    }
    HKEY Get() const { return FKey; }

private:
    HKEY FKey;
};

// The value's text, or nothing when the value cannot be queried (it is absent).
std::optional<std::string> ReadStringIn(HKEY key, const std::string &name) {
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    if (size == 0)
        return std::string();
    // Another process may store longer data between the two queries; the
    // fetch then reports the new size and is made again.
    std::vector<BYTE> data;
    LONG result = ERROR_MORE_DATA;
    while (result == ERROR_MORE_DATA) {
        data.resize(size);
        result = RegQueryValueExA(key, name.c_str(), nullptr, &type, data.data(), &size);
    }
    if (result != ERROR_SUCCESS)
        throw ERegistryException(Format(SRegGetDataFailed, name));
    if (size == 0)
        return std::string();
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        throw ERegistryException(Format(SInvalidRegType, name));
    const auto end = std::find(data.begin(), data.begin() + size, BYTE{0});
    return std::string(data.begin(), end);
}

void WriteStringIn(HKEY key, const std::string &name, const std::string &value) {
    const auto *data = reinterpret_cast<const BYTE *>(value.c_str());
    const auto size = static_cast<DWORD>(value.size() + 1);
    if (RegSetValueExA(key, name.c_str(), 0, REG_SZ, data, size) != ERROR_SUCCESS)
        throw ERegistryException(Format(SRegSetDataFailed, name));
}

// The names of key's subkeys, in the hive's order.
std::vector<std::string> SubKeyNames(HKEY key) {
    std::vector<std::string> names;
    DWORD count = 0;
    DWORD maxLength = 0;
    if (RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &count, &maxLength, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return names;
    std::vector<char> buffer(maxLength + 1);
    for (DWORD index = 0; index < count; ++index) {
        DWORD size = static_cast<DWORD>(buffer.size());
        if (RegEnumKeyExA(key, index, buffer.data(), &size, nullptr, nullptr, nullptr, nullptr) ==
            ERROR_SUCCESS)
            names.emplace_back(buffer.data(), size);
    }
    return names;
}

// Deletes path below parent after every key beneath it. The walk keeps its
// own stack of open keys rather than recursing, so that the depth of a tree
// costs heap, not native stack; each key is listed once, before any of its
// subkeys is deleted, which keeps the enumeration indexes valid.
bool DeleteTree(HKEY parent, const std::string &path) {
    struct Level {
        std::unique_ptr<KeyHolder> key; // null, with nothing pending, when it cannot be opened
        std::vector<std::string> pending;
    };
    const auto open = [](HKEY base, const std::string &name) {
        HKEY opened = nullptr;
        if (RegOpenKeyExA(base, name.c_str(), 0, KEY_ALL_ACCESS, &opened) != ERROR_SUCCESS)
            return Level{};
        auto key = std::make_unique<KeyHolder>(opened);
        std::vector<std::string> names = SubKeyNames(opened);
        return Level{std::move(key), std::move(names)};
    };
    std::vector<Level> levels;
    levels.push_back(open(parent, path));
    while (levels.size() > 1 || !levels.back().pending.empty()) {
        Level &level = levels.back();
        if (level.pending.empty()) {
            // Every subkey of this level is gone: delete it from its parent.
            levels.pop_back();
            Level &above = levels.back();
            RegDeleteKeyA(above.key->Get(), above.pending.back().c_str());
            above.pending.pop_back();
            continue;
        }
        levels.push_back(open(level.key->Get(), level.pending.back()));
    }
    levels.clear();
    return RegDeleteKeyA(parent, path.c_str()) == ERROR_SUCCESS;
}

// A path that begins with a backslash is taken from the root.
bool IsAbsolute(const std::string &path) {
    return !path.empty() && path.front() == '\\';
}

} // namespace

TRegistry::~TRegistry() {
    CloseKey();
}

HKEY TRegistry::BaseKeyFor(const std::string &path) const {
    return !FCurrentKey || IsAbsolute(path) ? RootKey() : FCurrentKey;
}

HKEY TRegistry::OpenSubKey(const std::string &path, bool canCreate) const {
    const HKEY base = BaseKeyFor(path);
    const std::string relative = IsAbsolute(path) ? path.substr(1) : path;
    HKEY key = nullptr;
    const LONG result =
        canCreate ? RegCreateKeyExA(base, relative.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                    KEY_ALL_ACCESS, nullptr, &key, nullptr)
                  : RegOpenKeyExA(base, relative.c_str(), 0, KEY_ALL_ACCESS, &key);
    FLastError = result;
    return result == ERROR_SUCCESS ? key : nullptr;
}

void TRegistry::ChangeKey(HKEY key) {
    CloseKey();
    FCurrentKey = key;
}

bool TRegistry::OpenKey(const std::string &key, bool canCreate) {
    const HKEY opened = OpenSubKey(key, canCreate);
    if (opened)
        ChangeKey(opened);
    return opened != nullptr;
}

void TRegistry::CloseKey() {
    if (FCurrentKey)
        RegCloseKey(FCurrentKey);
    FCurrentKey = nullptr;
}

bool TRegistry::KeyExists(const std::string &key) {
    const KeyHolder opened(OpenSubKey(key, false));
    return opened.Get() != nullptr;
}

bool TRegistry::DeleteKey(const std::string &key) {
    return DeleteTree(BaseKeyFor(key), IsAbsolute(key) ? key.substr(1) : key);
}

std::string TRegistry::ReadString(const std::string &name) {
    auto text = ReadStringIfPresent(name);
    if (!text)
        throw ERegistryException(Format(SRegGetDataFailed, name));
    return std::move(*text);
}

std::optional<std::string> TRegistry::ReadStringIfPresent(const std::string &name) {
    return ReadStringIn(FCurrentKey, name);
}

void TRegistry::WriteString(const std::string &name, const std::string &value) {
    WriteStringIn(FCurrentKey, name, value);
}

std::optional<std::int32_t> TRegistry::ReadIntegerIfPresent(const std::string &name) {
    std::uint32_t value = 0;
    DWORD type = REG_NONE;
    DWORD size = sizeof value;
    const LONG result = RegQueryValueExA(FCurrentKey, name.c_str(), nullptr, &type,
                                         reinterpret_cast<BYTE *>(&value), &size);
    if (result == ERROR_FILE_NOT_FOUND)
        return std::nullopt;
    // Longer data than four bytes are answered with ERROR_MORE_DATA.
    if (result == ERROR_MORE_DATA ||
        (result == ERROR_SUCCESS && (type != REG_DWORD || size != sizeof value)))
        throw ERegistryException(Format(SInvalidRegType, name));
    if (result != ERROR_SUCCESS)
        throw ERegistryException(Format(SRegGetDataFailed, name));
    return static_cast<std::int32_t>(value);
}

void TRegistry::WriteInteger(const std::string &name, std::int32_t value) {
    const auto data = static_cast<std::uint32_t>(value);
    if (RegSetValueExA(FCurrentKey, name.c_str(), 0, REG_DWORD,
                       reinterpret_cast<const BYTE *>(&data), sizeof data) != ERROR_SUCCESS)
        throw ERegistryException(Format(SRegSetDataFailed, name));
}

bool TRegistry::DeleteValue(const std::string &name) {
    const LONG result = RegDeleteValueA(FCurrentKey, name.c_str());
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

TRegIniFile::TRegIniFile(const std::string &fileName) {
    OpenKey(fileName, true);
}

std::string TRegIniFile::ReadString(const std::string &section, const std::string &ident,
                                    const std::string &fallback) {
    const KeyHolder key(OpenSubKey(section, false));
    if (!key.Get())
        return fallback;
    return ReadStringIn(key.Get(), ident).value_or(fallback);
}

std::int32_t TRegIniFile::ReadInteger(const std::string &section, const std::string &ident,
                                      std::int32_t fallback) {
    // An absent value reads as the empty text, which is no integer either.
    return RegIniTextToInt(ReadString(section, ident, std::string()), fallback);
}

bool TRegIniFile::ReadBool(const std::string &section, const std::string &ident, bool fallback) {
    return ReadInteger(section, ident, fallback ? 1 : 0) != 0;
}

void TRegIniFile::WriteString(const std::string &section, const std::string &ident,
                              const std::string &value) {
    const KeyHolder key(OpenSubKey(section, true));
    if (!key.Get())
        throw ERegistryException(Format(SRegCreateFailed, section));
    WriteStringIn(key.Get(), ident, value);
}

void TRegIniFile::WriteInteger(const std::string &section, const std::string &ident,
                               std::int32_t value) {
    WriteString(section, ident, IntToStr(value));
}

void TRegIniFile::WriteBool(const std::string &section, const std::string &ident, bool value) {
    WriteString(section, ident, value ? "1" : "0");
}

void TRegIniFile::EraseSection(const std::string &section) {
    DeleteKey(section);
}

std::int32_t RegIniTextToInt(std::string_view text, std::int32_t fallback) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return TryHexToInt(text.substr(2)).value_or(fallback);
    return StrToIntDef(text, fallback);
}
