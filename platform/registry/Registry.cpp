// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/registry/Registry.h"

#include "platform/registry/Hive.h"
#include "platform/registry/HiveFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>

// An open key: the hive it lives in and its id there.
struct OpenRegistryKey {
    std::shared_ptr<registry::Hive> hive;
    registry::KeyId id;
};

const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(std::uintptr_t{0x80000001});

namespace {

using registry::Hive;
using registry::KeyId;

// One call at a time: the hive connection and the set of open keys are shared.
std::mutex &RegistryMutex() {
    static std::mutex mutex;
    return mutex;
}

// Keys handed out and not yet closed, so that a stale handle is refused
// instead of being followed.
std::set<HKEY> &OpenKeys() {
    static std::set<HKEY> keys;
    return keys;
}

// Why the last call failed, when the hive was the reason. It is kept for the
// process, not per thread: the registry is also linked into the system
// libraries, and thread-local data of a library that is unloaded again
// outlives it in the sanitizers' view.
std::string &HiveFailure() {
    static std::string failure;
    return failure;
}

// The hive and key id that a handle stands for.
LONG Resolve(HKEY key, std::shared_ptr<Hive> &hive, KeyId &id) {
    if (key == HKEY_CURRENT_USER) {
        hive = Hive::ForCurrentUser(HiveFailure());
        id = registry::RootKeyId;
        return hive ? ERROR_SUCCESS : ERROR_BADDB;
    }
    if (!OpenKeys().contains(key))
        return ERROR_INVALID_HANDLE;
    hive = key->hive;
    id = key->id;
    return ERROR_SUCCESS;
}

// Runs call on the hive and key id of a handle, one call at a time.
template <typename Call> LONG OnKey(HKEY key, Call call) {
    std::lock_guard lock(RegistryMutex());
    HiveFailure().clear();
    std::shared_ptr<Hive> hive;
    KeyId id = 0;
    if (const LONG error = Resolve(key, hive, id))
        return error;
    const LONG result = call(hive, id);
    HiveFailure() = hive->Failure();
    return result;
}

HKEY NewHandle(const std::shared_ptr<Hive> &hive, KeyId id) {
    HKEY handle = new OpenRegistryKey{hive, id};
    OpenKeys().insert(handle);
    return handle;
}

std::string_view NameOf(const char *name) {
    return name ? std::string_view(name) : std::string_view();
}

// Copies text and its NUL into a caller's buffer of *size characters and
// reports the length without NUL, as the enumerations do.
LONG CopyName(const std::string &name, char *buffer, DWORD *size) {
    if (!buffer || !size)
        return ERROR_INVALID_PARAMETER;
    if (name.size() + 1 > *size)
        return ERROR_MORE_DATA;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// Hands out a value's type and data under the buffer rules of a query.
LONG CopyValue(const registry::Value &value, DWORD *type, BYTE *data, DWORD *dataSize) {
    if (type)
        *type = value.type;
    if (data && !dataSize)
        return ERROR_INVALID_PARAMETER;
    LONG result = ERROR_SUCCESS;
    if (data) {
        if (value.data.size() > *dataSize)
            result = ERROR_MORE_DATA;
        else
            std::copy(value.data.begin(), value.data.end(), data);
    }
    if (dataSize)
        *dataSize = static_cast<DWORD>(value.data.size());
    return result;
}

} // namespace

LONG RegCreateKeyExA(HKEY key, const char *subKey, DWORD, char *, DWORD, REGSAM, const void *,
                     HKEY *result, DWORD *disposition) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    return OnKey(key, [&](const std::shared_ptr<Hive> &hive, KeyId base) -> LONG {
        KeyId id = 0;
        bool created = false;
        if (const LONG error = hive->CreateKey(base, NameOf(subKey), id, created))
            return error;
        *result = NewHandle(hive, id);
        if (disposition)
            *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        return ERROR_SUCCESS;
    });
}

LONG RegOpenKeyExA(HKEY key, const char *subKey, DWORD, REGSAM, HKEY *result) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    return OnKey(key, [&](const std::shared_ptr<Hive> &hive, KeyId base) -> LONG {
        KeyId id = 0;
        if (const LONG error = hive->OpenKey(base, NameOf(subKey), id))
            return error;
        *result = NewHandle(hive, id);
        return ERROR_SUCCESS;
    });
}

LONG RegCloseKey(HKEY key) {
    std::lock_guard lock(RegistryMutex());
    if (key == HKEY_CURRENT_USER)
        return ERROR_SUCCESS;
    if (OpenKeys().erase(key) == 0)
        return ERROR_INVALID_HANDLE;
    delete key;
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY key, const char *valueName, DWORD *, DWORD *type, BYTE *data,
                      DWORD *dataSize) {
    return OnKey(key, [&](const std::shared_ptr<Hive> &hive, KeyId id) -> LONG {
        registry::Value value;
        if (const LONG error = hive->QueryValue(id, NameOf(valueName), data != nullptr, value))
            return error;
        return CopyValue(value, type, data, dataSize);
    });
}

LONG RegSetValueExA(HKEY key, const char *valueName, DWORD, DWORD type, const BYTE *data,
                    DWORD dataSize) {
    return OnKey(key, [&](const std::shared_ptr<Hive> &hive, KeyId id) -> LONG {
        if (!data && dataSize)
            return ERROR_INVALID_PARAMETER;
        return hive->SetValue(id, NameOf(valueName), type, data, dataSize);
    });
}

LONG RegDeleteValueA(HKEY key, const char *valueName) {
    return OnKey(key, [&](const std::shared_ptr<Hive> &hive, KeyId id) -> LONG {
        return hive->DeleteValue(id, NameOf(valueName));
    });
}

LONG RegQueryInfoKeyA(HKEY key, char *keyClass, DWORD *keyClassSize, DWORD *, DWORD *subKeys,
                      DWORD *maxSubKeyLength, DWORD *maxClassLength, DWORD *values,
                      DWORD *maxValueNameLength, DWORD *maxValueLength,
                      DWORD *securityDescriptorSize, void *lastWriteTime) {
    return OnKey(key, [&](const std::shared_ptr<Hive> &hive, KeyId id) -> LONG {
        registry::KeyInfo info;
        if (const LONG error = hive->QueryInfo(id, info))
            return error;
        // Keys carry no class, security descriptor or write time in this hive.
        if (keyClass && keyClassSize && *keyClassSize)
            keyClass[0] = '\0';
        for (DWORD *none : {keyClassSize, maxClassLength, securityDescriptorSize})
            if (none)
                *none = 0;
        if (lastWriteTime)
            std::memset(lastWriteTime, 0, 2 * sizeof(DWORD));
        for (auto [out, in] : {std::pair{subKeys, info.subKeys},
                               {maxSubKeyLength, info.maxSubKeyLength},
                               {values, info.values},
                               {maxValueNameLength, info.maxValueNameLength},
                               {maxValueLength, info.maxValueLength}})
            if (out)
                *out = in;
        return ERROR_SUCCESS;
    });
}

LONG RegEnumKeyExA(HKEY key, DWORD index, char *name, DWORD *nameSize, DWORD *, char *keyClass,
                   DWORD *keyClassSize, void *lastWriteTime) {
    return OnKey(key, [&](const std::shared_ptr<Hive> &hive, KeyId id) -> LONG {
        std::string subKey;
        if (const LONG error = hive->EnumKey(id, index, subKey))
            return error;
        if (keyClass && keyClassSize && *keyClassSize)
            keyClass[0] = '\0';
        if (keyClassSize)
            *keyClassSize = 0;
        if (lastWriteTime)
            std::memset(lastWriteTime, 0, 2 * sizeof(DWORD));
        return CopyName(subKey, name, nameSize);
    });
}

LONG RegEnumValueA(HKEY key, DWORD index, char *valueName, DWORD *valueNameSize, DWORD *,
                   DWORD *type, BYTE *data, DWORD *dataSize) {
    return OnKey(key, [&](const std::shared_ptr<Hive> &hive, KeyId id) -> LONG {
        registry::Value value;
        if (const LONG error = hive->EnumValue(id, index, data != nullptr, value))
            return error;
        if (const LONG error = CopyName(value.name, valueName, valueNameSize))
            return error;
        return CopyValue(value, type, data, dataSize);
    });
}

LONG RegDeleteKeyA(HKEY key, const char *subKey) {
    return OnKey(key, [&](const std::shared_ptr<Hive> &hive, KeyId id) -> LONG {
        return hive->DeleteKey(id, NameOf(subKey));
    });
}

std::string RegGetHiveFailure() {
    std::lock_guard lock(RegistryMutex());
    return HiveFailure();
}

std::string RegGetHiveFile() {
    return registry::HivePath().string();
}
