// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/reg/RegKey.h"

#include "tools/reg/KeyName.h"
#include "tools/reg/ToolError.h"

#include <algorithm>
#include <utility>

namespace regtool {
namespace {

// The hive keeps no access rights apart from its denials; ask for them all.
constexpr REGSAM Access = KEY_ALL_ACCESS;

// Joins the action and the reason, as in "Cannot open key HKEY_CURRENT_USER\A: access denied". It
// does not return, so callers use what follows it as the success path.
[[noreturn]] void Fail(std::string_view what, LONG error) {
    throw ToolError(std::string(what) + ": " + RegistryErrorText(error));
}

std::string KeyWhat(std::string_view action, std::string_view path) {
    return std::string(action) + " key " + FullKeyName(path);
}

std::string ValueWhat(std::string_view action, std::string_view name, std::string_view path) {
    return std::string(action) + " value '" + std::string(name) + "' of key " + FullKeyName(path);
}

// The lengths of names leave out the closing NUL, and maxValueLength counts bytes. They hold for
// the moment of the query; another process can store something longer right after it.
struct KeySizes {
    DWORD maxSubKeyLength = 0;
    DWORD maxValueNameLength = 0;
    DWORD maxValueLength = 0;
};

// The path serves the error message alone; the query goes through the open handle.
KeySizes QuerySizes(HKEY key, std::string_view path) {
    KeySizes sizes;
    const LONG error = RegQueryInfoKeyA(
        key, nullptr, nullptr, nullptr, nullptr, &sizes.maxSubKeyLength, nullptr, nullptr,
        &sizes.maxValueNameLength, &sizes.maxValueLength, nullptr, nullptr);
    if (error != ERROR_SUCCESS)
        Fail(KeyWhat("Cannot read", path), error);
    return sizes;
}

} // namespace

// The code decides the text only when RegGetHiveFailure gives an empty one, so two different codes
// can yield the same message while a hive failure is reported.
std::string RegistryErrorText(LONG error) {
    // The hive's own reason names its file and the cause.
    if (std::string failure = RegGetHiveFailure(); !failure.empty())
        return failure;
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        return "not found";
    case ERROR_ACCESS_DENIED:
        return "access denied";
    case ERROR_BAD_PATHNAME:
        return "invalid key name";
    case ERROR_BADDB:
        return "the registry file cannot be used";
    case ERROR_KEY_DELETED:
        return "the key was deleted meanwhile";
    default:
        return "registry error " + std::to_string(error);
    }
}

// An empty path opens the root itself, which is where StoredKeyPath starts. A missing key gets a
// message of its own, without the registry's reason; other errors go through Fail.
RegKey RegKey::Open(std::string_view path) {
    const std::string subKey(path);
    HKEY key = nullptr;
    const LONG error = RegOpenKeyExA(HKEY_CURRENT_USER, subKey.c_str(), 0, Access, &key);
    if (error == ERROR_FILE_NOT_FOUND)
        throw ToolError("Key " + FullKeyName(path) + " does not exist");
    if (error != ERROR_SUCCESS)
        Fail(KeyWhat("Cannot open", path), error);
    return RegKey(key, subKey);
}

// An existing key is opened rather than refused. The call does not ask which of the two happened,
// so the caller cannot tell a new key from an old one.
RegKey RegKey::Create(std::string_view path) {
    const std::string subKey(path);
    HKEY key = nullptr;
    const LONG error = RegCreateKeyExA(HKEY_CURRENT_USER, subKey.c_str(), 0, nullptr,
                                       REG_OPTION_NON_VOLATILE, Access, nullptr, &key, nullptr);
    if (error != ERROR_SUCCESS)
        Fail(KeyWhat("Cannot create", path), error);
    return RegKey(key, subKey);
}

// The source is left with a null handle, so its destructor closes nothing and the handle keeps a
// single owner.
RegKey::RegKey(RegKey &&other) noexcept
    : FKey(std::exchange(other.FKey, nullptr)), FPath(std::move(other.FPath)) {}

RegKey &RegKey::operator=(RegKey &&other) noexcept {
    // Without this test, assigning a key to itself would close the handle it goes on using.
    // Otherwise the old handle is closed before the new one replaces it, or it would leak.
    if (this != &other) {
        if (FKey)
            RegCloseKey(FKey);
        FKey = std::exchange(other.FKey, nullptr);
        FPath = std::move(other.FPath);
    }
    return *this;
}

RegKey::~RegKey() {
    if (FKey)
        RegCloseKey(FKey);
}

// The name is resolved against this open key, not the root; the joined path is for messages and
// for the new object's Path().
RegKey RegKey::OpenSubKey(std::string_view name) const {
    const std::string path = JoinKeyPath(FPath, name);
    HKEY key = nullptr;
    const LONG error = RegOpenKeyExA(FKey, std::string(name).c_str(), 0, Access, &key);
    if (error != ERROR_SUCCESS)
        Fail(KeyWhat("Cannot open", path), error);
    return RegKey(key, path);
}

std::vector<std::string> RegKey::SubKeyNames() const {
    std::vector<std::string> names;
    // The extra character is for the NUL: a longest name of 8 characters needs a buffer of 9.
    std::string buffer(QuerySizes(FKey, FPath).maxSubKeyLength + 1, '\0');
    for (DWORD index = 0;;) {
        // Size goes in as the room in the buffer and comes back as the name's length without its
        // NUL, so it must be set again before each call.
        DWORD size = static_cast<DWORD>(buffer.size());
        const LONG error =
            RegEnumKeyExA(FKey, index, buffer.data(), &size, nullptr, nullptr, nullptr, nullptr);
        if (error == ERROR_NO_MORE_ITEMS)
            return names;
        if (error == ERROR_MORE_DATA) {
            // Another process added a longer name meanwhile; size up and retry.
            buffer.assign(QuerySizes(FKey, FPath).maxSubKeyLength + 1, '\0');
            continue;
        }
        if (error != ERROR_SUCCESS)
            Fail(KeyWhat("Cannot list the subkeys of", FPath), error);
        names.emplace_back(buffer.data(), size);
        // The index moves on only after a name was taken. The retry above leaves it alone, so the
        // name that did not fit is asked for again.
        ++index;
    }
}

bool RegKey::ValueAt(DWORD index, bool withData, ValueBuffers &buffers, RegValue &value) const {
    for (;;) {
        // An empty name buffer means "not sized yet". A sized one has at least the byte for the
        // NUL, so clearing it is enough to bring the loop back here for new sizes.
        if (buffers.name.empty()) {
            const KeySizes sizes = QuerySizes(FKey, FPath);
            buffers.name.assign(sizes.maxValueNameLength + 1, '\0');
            // One spare byte, so that the buffer exists even when all data are empty.
            buffers.data.assign(sizes.maxValueLength + 1, 0);
        }
        // Both sizes are overwritten by the call, so they start from the full buffers each time,
        // also for a value that follows a shorter one.
        DWORD nameSize = static_cast<DWORD>(buffers.name.size());
        DWORD dataSize = static_cast<DWORD>(buffers.data.size());
        const LONG error =
            RegEnumValueA(FKey, index, buffers.name.data(), &nameSize, nullptr, &value.type,
                          withData ? buffers.data.data() : nullptr, &dataSize);
        if (error == ERROR_NO_MORE_ITEMS)
            return false;
        if (error == ERROR_MORE_DATA) {
            // A longer value arrived meanwhile; size up and retry.
            buffers.name.clear();
            continue;
        }
        if (error != ERROR_SUCCESS)
            Fail(KeyWhat("Cannot read the values of", FPath), error);
        // The buffers may still hold the tail of a longer value read before, so the returned
        // sizes, not the buffers' own, bound what is copied.
        value.name.assign(buffers.name.data(), nameSize);
        if (withData)
            value.data.assign(buffers.data.begin(), buffers.data.begin() + dataSize);
        else
            value.data.assign(dataSize, 0);
        return true;
    }
}

// The same buffers and value serve the whole loop, which saves a size query per value; push_back
// copies the value before the next round overwrites it.
std::vector<RegValue> RegKey::Values() const {
    std::vector<RegValue> values;
    ValueBuffers buffers;
    RegValue value;
    for (DWORD index = 0; ValueAt(index, true, buffers, value); ++index)
        values.push_back(value);
    return values;
}

std::optional<RegValue> RegKey::FindValue(std::string_view name) const {
    // Listing without data finds the stored spelling without fetching the
    // data of other values, which the hive may refuse.
    ValueBuffers buffers;
    RegValue value;
    DWORD index = 0;
    while (ValueAt(index, false, buffers, value) && !EqualsIgnoringCase(value.name, name))
        ++index;
    // The loop ends on a match or past the last value, and then value still holds the last name
    // seen, so the name is compared again. For a key without values and an empty name this passes,
    // and the query below finds nothing.
    if (!EqualsIgnoringCase(value.name, name))
        return std::nullopt;
    for (;;) {
        DWORD size = static_cast<DWORD>(value.data.size());
        // The spare byte keeps the data pointer from being null for an empty value, since a null
        // pointer would ask for the size alone. It is not counted in size, which stays the length
        // from the listing.
        value.data.resize(size + 1);
        const LONG error = RegQueryValueExA(FKey, value.name.c_str(), nullptr, &value.type,
                                            value.data.data(), &size);
        if (error == ERROR_FILE_NOT_FOUND)
            return std::nullopt; // deleted by another process meanwhile
        if (error == ERROR_MORE_DATA) {
            // The data grew since the listing. The call has put the needed length in size, and the
            // next round starts from it.
            value.data.resize(size);
            continue;
        }
        if (error != ERROR_SUCCESS)
            Fail(ValueWhat("Cannot read", value.name, FPath), error);
        // Drops the spare byte, and more if the value has shrunk since it was listed.
        value.data.resize(size);
        return value;
    }
}

// The bytes are stored exactly as given, so text must already carry its closing NUL in data. Empty
// data go as a null pointer with length 0.
void RegKey::SetValue(const RegValue &value) const {
    const LONG error = RegSetValueExA(FKey, value.name.c_str(), 0, value.type,
                                      value.data.empty() ? nullptr : value.data.data(),
                                      static_cast<DWORD>(value.data.size()));
    if (error != ERROR_SUCCESS)
        Fail(ValueWhat("Cannot set", value.name, FPath), error);
}

void RegKey::DeleteValue(std::string_view name) const {
    const LONG error = RegDeleteValueA(FKey, std::string(name).c_str());
    if (error == ERROR_FILE_NOT_FOUND)
        throw ToolError("Value '" + std::string(name) + "' does not exist in key " +
                        FullKeyName(FPath));
    if (error != ERROR_SUCCESS)
        Fail(ValueWhat("Cannot delete", name, FPath), error);
}

// Walks down from the root one component at a time, matching each against the subkeys that exist.
// With a stored key "Software\Foo", the path "software\FOO" comes back as "Software\Foo"; the
// empty path comes back empty.
std::string StoredKeyPath(std::string_view path) {
    RegKey key = RegKey::Open("");
    std::string_view rest = path;
    while (!rest.empty()) {
        const std::size_t separator = rest.find('\\');
        const std::string_view component = rest.substr(0, separator);
        // After the last component rest becomes empty, which ends the loop.
        rest =
            separator == std::string_view::npos ? std::string_view() : rest.substr(separator + 1);
        const std::vector<std::string> names = key.SubKeyNames();
        const auto stored = std::ranges::find_if(
            names, [&](const std::string &name) { return EqualsIgnoringCase(name, component); });
        if (stored == names.end())
            throw ToolError("Key " + FullKeyName(path) + " does not exist");
        // The child is opened through its parent's handle before the assignment closes that
        // parent. Opening by the stored spelling is what makes Path() collect the stored names.
        key = key.OpenSubKey(*stored);
    }
    return key.Path();
}

} // namespace regtool
