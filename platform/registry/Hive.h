// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The hive: the key tree of one user in an SQLite database. Each operation is
// one transaction, so a process killed at any point leaves either all of an
// operation or nothing of it. Failures are reported as Windows error codes:
// a failure of the database itself is ERROR_BADDB, a write to a hive that can
// only be read ERROR_ACCESS_DENIED; Failure() then says why.
#include "platform/WinTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace registry {

class StatementCache;

using KeyId = std::int64_t;
constexpr KeyId RootKeyId = 1;

struct Value {
    std::string name;
    DWORD type = 0;
    std::vector<BYTE> data;
};

struct KeyInfo {
    DWORD subKeys = 0;
    DWORD maxSubKeyLength = 0;
    DWORD values = 0;
    DWORD maxValueNameLength = 0;
    DWORD maxValueLength = 0;
};

class Hive {
public:
    // The hive of the current user as the environment names it now; null when
    // its file cannot be opened or set up, with failure saying why.
    static std::shared_ptr<Hive> ForCurrentUser(std::string &failure);

    // Takes the connection over. A hive with a read-only reason refuses writes.
    Hive(sqlite3 *database, std::string readOnlyReason);
    Hive(const Hive &) = delete;
    Hive &operator=(const Hive &) = delete;
    ~Hive();

    // Paths are backslash-separated components below the key base.
    LONG CreateKey(KeyId base, std::string_view path, KeyId &result, bool &created);
    LONG OpenKey(KeyId base, std::string_view path, KeyId &result);
    LONG DeleteKey(KeyId base, std::string_view path);
    LONG QueryInfo(KeyId key, KeyInfo &info);
    LONG EnumKey(KeyId key, DWORD index, std::string &name);

    // With withData false only the type and the size are read (value.data is
    // resized, not filled), which a 'fetch' denial does not refuse.
    LONG QueryValue(KeyId key, std::string_view name, bool withData, Value &value);
    LONG SetValue(KeyId key, std::string_view name, DWORD type, const BYTE *data, DWORD size);
    LONG DeleteValue(KeyId key, std::string_view name);
    LONG EnumValue(KeyId key, DWORD index, bool withData, Value &value);

    // Why the last operation failed, when the hive itself was the reason;
    // empty after any other outcome.
    const std::string &Failure() const { return FFailure; }

private:
    class Transaction;

    // What the hive held when an enumeration last answered: when nothing has
    // changed since, the next index continues from there instead of counting
    // from the first item again.
    struct ChangeStamp {
        std::int64_t otherConnections = -1; // PRAGMA data_version
        std::int64_t thisConnection = -1;   // total changes made here
        bool operator==(const ChangeStamp &) const = default;
    };
    // Position is what orders the items: a subkey's name, a value's row.
    template <typename Position> struct EnumCursor {
        KeyId key = 0;
        DWORD index = 0;
        ChangeStamp stamp;
        Position position{}; // of the item at index
        bool Reaches(KeyId wanted, DWORD wantedIndex, const ChangeStamp &now) const {
            return wanted == key && now == stamp &&
                   (wantedIndex == index || wantedIndex == index + 1);
        }
    };
    // The SQL that finds an item of a key (bound as the first parameter):
    // from the cursor's item itself or the one after it (the position bound
    // second), and every item in order.
    struct EnumQueries {
        const char *same;
        const char *next;
        const char *all;
    };

    template <typename Operation> LONG Guarded(Operation operation);
    ChangeStamp Stamp();
    // The position of the item at index, or nothing past the last one.
    template <typename Position>
    std::optional<Position> ItemAt(EnumCursor<Position> &cursor, const EnumQueries &queries,
                                   KeyId key, DWORD index);

    bool KeyExists(KeyId key);
    // The child of parent with that name, or 0.
    KeyId FindChild(KeyId parent, std::string_view name);
    // The key at the end of the path below base, or 0.
    KeyId FindPath(KeyId base, const std::vector<std::string_view> &components);
    // The key's path below the root, for matching denials.
    std::string KeyPath(KeyId key);
    bool IsDenied(std::string_view keyPath, std::string_view valueName, std::string_view operation);

    sqlite3 *FDatabase;
    std::unique_ptr<StatementCache> FStatements;
    std::string FReadOnlyReason;
    std::string FFailure;
    EnumCursor<std::string> FSubKeyCursor;
    EnumCursor<std::int64_t> FValueCursor;
};

// Splits a subkey path at its backslashes; false when a component is empty.
bool SplitKeyPath(std::string_view path, std::vector<std::string_view> &components);

} // namespace registry
