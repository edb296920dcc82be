// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/registry/Hive.h"

#include "platform/registry/HiveFile.h"
#include "platform/registry/Sqlite.h"

#include <filesystem>

namespace registry {
namespace {

// Raised for a write to a hive that can only be read.
struct ReadOnlyHive {};

// Names the hive in failure messages. SQLite gives a null or empty file name for a database that
// has no file.
std::string HivePathOf(sqlite3 *database) {
    const char *file = sqlite3_db_filename(database, "main");
    return file && *file ? file : "(in memory)";
}

} // namespace

// BEGIN (IMMEDIATE for writers, so that a reader never has to upgrade its
// lock) and ROLLBACK unless committed.
class Hive::Transaction {
public:
    // Each operation opens its transaction before it makes its statements, so on leaving the scope
    // the statements are destroyed first and the rollback comes last.
    enum Kind { Read, Write };
    Transaction(Hive &hive, Kind kind) : FStatements(*hive.FStatements) {
        // Refused before BEGIN. A throwing constructor runs no destructor, so no ROLLBACK follows;
        // Guarded turns the exception into ERROR_ACCESS_DENIED.
        if (kind == Write && !hive.FReadOnlyReason.empty())
            throw ReadOnlyHive();
        Execute(FStatements, kind == Write ? "BEGIN IMMEDIATE" : "BEGIN");
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    // Covers every way out that did not commit: an early return of an error code as well as an
    // exception. It calls sqlite3_exec directly and ignores the result, as a destructor must not
    // throw.
    ~Transaction() {
        if (FOpen)
            sqlite3_exec(FStatements.Database(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    // FOpen is cleared only after COMMIT has gone through, so if that raises, the destructor still
    // rolls back. Any result but ERROR_SUCCESS is passed on uncommitted.
    LONG Commit(LONG result) {
        if (result == ERROR_SUCCESS) {
            Execute(FStatements, "COMMIT");
            FOpen = false;
        }
        return result;
    }

private:
    StatementCache &FStatements;
    bool FOpen = true;
};

// Keeps one hive open and shares it until HivePath names another file; callers that still hold the
// old hive keep it alive. After a failed open both statics are empty, so the next call tries
// again. failure is written only when an open is attempted.
std::shared_ptr<Hive> Hive::ForCurrentUser(std::string &failure) {
    static std::filesystem::path openPath;
    static std::shared_ptr<Hive> open;
    const std::filesystem::path path = HivePath();
    if (!open || path != openPath) {
        OpenedHiveFile file = OpenHiveFile(path);
        // The reason goes to one of two places: with a database it says why the hive is read-only
        // (empty when it is writable), without one it becomes the caller's failure below.
        open =
            file.database ? std::make_shared<Hive>(file.database, std::move(file.reason)) : nullptr;
        openPath = open ? path : std::filesystem::path();
        failure = open ? std::string() : std::move(file.reason);
    }
    return open;
}

// Runs an operation and turns its exceptions into Windows error codes. FFailure is cleared first,
// so it describes the latest guarded call only. Error codes that the operation itself returns
// leave it empty, which tells a denied key or value from a read-only hive, though both give
// ERROR_ACCESS_DENIED.
template <typename Operation> LONG Hive::Guarded(Operation operation) {
    FFailure.clear();
    try {
        return operation();
    } catch (const ReadOnlyHive &) {
        FFailure = FReadOnlyReason;
        return ERROR_ACCESS_DENIED;
    } catch (const DatabaseError &error) {
        FFailure = "registry file " + HivePathOf(FDatabase) + ": " + error.what();
        return ERROR_BADDB;
    }
}

// Takes over the connection, which the destructor closes. An empty readOnlyReason means that the
// hive can be written.
Hive::Hive(sqlite3 *database, std::string readOnlyReason)
    : FDatabase(database), FStatements(std::make_unique<StatementCache>(database)),
      FReadOnlyReason(std::move(readOnlyReason)) {}

Hive::~Hive() {
    // The cached statements go before their connection: sqlite3_close_v2 would otherwise keep it
    // open until the last of them was finalized.
    FStatements.reset();
    sqlite3_close_v2(FDatabase);
}

// "Software\Foo" gives "Software" and "Foo"; an empty path gives no components and so stands for
// the base key itself. A leading, trailing or doubled backslash makes an empty component and
// returns false. The components are views into path, whose characters must outlive them.
bool SplitKeyPath(std::string_view path, std::vector<std::string_view> &components) {
    components.clear();
    if (path.empty())
        return true;
    for (;;) {
        const std::size_t separator = path.find('\\');
        const std::string_view component = path.substr(0, separator);
        if (component.empty())
            return false;
        components.push_back(component);
        if (separator == std::string_view::npos)
            return true;
        path.remove_prefix(separator + 1);
    }
}

// Operations ask this first, inside their transaction, because a caller's KeyId can outlast the
// key it names.
bool Hive::KeyExists(KeyId key) {
    Statement query(*FStatements, "SELECT 1 FROM keys WHERE id = ?");
    return query.Bind(1, key).Step();
}

// Returns 0 for no such child, so 0 must never be the id of a key. NOCASE folds ASCII letters
// only: "FOO" finds "foo", but "É" does not find "é".
KeyId Hive::FindChild(KeyId parent, std::string_view name) {
    Statement query(*FStatements,
                    "SELECT id FROM keys WHERE parent = ? AND name = ? COLLATE NOCASE");
    return query.Bind(1, parent).Bind(2, name).Step() ? query.Integer(0) : 0;
}

// Stops at the first missing component and returns 0; with no components it returns base
// unchanged.
KeyId Hive::FindPath(KeyId base, const std::vector<std::string_view> &components) {
    KeyId key = base;
    for (std::string_view component : components) {
        key = FindChild(key, component);
        if (!key)
            break;
    }
    return key;
}

// Climbs from the key to the root, putting each parent's name in front: "Foo", then
// "Software\Foo". The root adds no name, so its path is empty. Names appear as they are stored,
// not as a caller spelled them.
std::string Hive::KeyPath(KeyId key) {
    std::string path;
    Statement query(*FStatements, "SELECT parent, name FROM keys WHERE id = ?");
    while (key != RootKeyId && query.Bind(1, key).Step()) {
        path = path.empty() ? query.Text(1) : query.Text(1) + '\\' + path;
        key = query.Integer(0);
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        query.Reset();
    }
    return path;
}

// A denial applies to exactly the path given, not to the keys below it. For "create" the value
// name is not compared, so CreateKey passes an empty one.
bool Hive::IsDenied(std::string_view keyPath, std::string_view valueName,
                    std::string_view operation) {
    Statement query(*FStatements, "SELECT 1 FROM denials WHERE key_path = ? AND operation = ? AND "
                                  "(operation = 'create' OR value_name = ?)");
    return query.Bind(1, keyPath).Bind(2, operation).Bind(3, valueName).Step();
}

LONG Hive::CreateKey(KeyId base, std::string_view path, KeyId &result, bool &created) {
    std::vector<std::string_view> components;
    if (!SplitKeyPath(path, components))
        return ERROR_BAD_PATHNAME;
    // Opening a key that exists, the common case, needs no write lock.
    created = false;
    // This also lets a read-only hive open existing keys through CreateKey; only a missing one
    // reaches the write transaction, which refuses it.
    if (OpenKey(base, path, result) == ERROR_SUCCESS)
        return ERROR_SUCCESS;
    return Guarded([&] {
        // The path is walked again under the write lock, since another process may have made some
        // of the keys after OpenKey looked. Those are then found, not inserted twice.
        Transaction transaction(*this, Transaction::Write);
        if (!KeyExists(base))
            return ERROR_KEY_DELETED;
        std::string keyPath = KeyPath(base);
        KeyId key = base;
        for (std::string_view component : components) {
            keyPath =
                keyPath.empty() ? std::string(component) : keyPath + '\\' + std::string(component);
            if (const KeyId child = FindChild(key, component)) {
                key = child;
                continue;
            }
            // Returning here rolls back the keys already inserted for this path: if B is new and C
            // is denied in "A\B\C", B is not kept either.
            if (IsDenied(keyPath, "", "create"))
                return ERROR_ACCESS_DENIED;
            Statement insert(*FStatements, "INSERT INTO keys(parent, name) VALUES (?, ?)");
            insert.Bind(1, key).Bind(2, component).Step();
            // The new row's id is the parent for the next component, so it must be read before
            // anything else is inserted on this connection.
            key = sqlite3_last_insert_rowid(FDatabase);
            created = true;
        }
        result = key;
        return transaction.Commit(ERROR_SUCCESS);
    });
}

// One read transaction gives both lookups the same snapshot, so a deleted base (ERROR_KEY_DELETED)
// is told apart from a missing path (ERROR_FILE_NOT_FOUND). An empty path opens the base itself.
LONG Hive::OpenKey(KeyId base, std::string_view path, KeyId &result) {
    std::vector<std::string_view> components;
    if (!SplitKeyPath(path, components))
        return ERROR_BAD_PATHNAME;
    return Guarded([&] {
        Transaction transaction(*this, Transaction::Read);
        if (!KeyExists(base))
            return ERROR_KEY_DELETED;
        result = FindPath(base, components);
        if (!result)
            return ERROR_FILE_NOT_FOUND;
        return transaction.Commit(ERROR_SUCCESS);
    });
}

// An empty path deletes the base itself.
LONG Hive::DeleteKey(KeyId base, std::string_view path) {
    std::vector<std::string_view> components;
    if (!SplitKeyPath(path, components))
        return ERROR_BAD_PATHNAME;
    return Guarded([&] {
        Transaction transaction(*this, Transaction::Write);
        if (!KeyExists(base))
            return ERROR_KEY_DELETED;
        const KeyId key = FindPath(base, components);
        if (!key)
            return ERROR_FILE_NOT_FOUND;
        Statement children(*FStatements, "SELECT 1 FROM keys WHERE parent = ?");
        // A key with subkeys is refused, not emptied, so no key loses its parent; the root is
        // refused even when it has none.
        if (key == RootKeyId || children.Bind(1, key).Step())
            return ERROR_ACCESS_DENIED;
        Statement remove(*FStatements, "DELETE FROM keys WHERE id = ?");
        remove.Bind(1, key).Step();
        return transaction.Commit(ERROR_SUCCESS);
    });
}

LONG Hive::QueryInfo(KeyId key, KeyInfo &info) {
    return Guarded([&] {
        Transaction transaction(*this, Transaction::Read);
        if (!KeyExists(key))
            return ERROR_KEY_DELETED;
        // length() counts characters in text but bytes in a blob, hence the cast: "é" counts as 2
        // in UTF-8. max() over no rows is NULL, which coalesce makes 0. An aggregate without GROUP
        // BY yields exactly one row, so the result of Step is not tested.
        Statement subKeys(*FStatements,
                          "SELECT count(*), coalesce(max(length(CAST(name AS BLOB))), 0) "
                          "FROM keys WHERE parent = ?");
        subKeys.Bind(1, key).Step();
        Statement values(*FStatements,
                         "SELECT count(*), coalesce(max(length(CAST(name AS BLOB))), 0), "
                         "coalesce(max(length(data)), 0) FROM key_values WHERE key = ?");
        values.Bind(1, key).Step();
        info =
            KeyInfo{static_cast<DWORD>(subKeys.Integer(0)), static_cast<DWORD>(subKeys.Integer(1)),
                    static_cast<DWORD>(values.Integer(0)), static_cast<DWORD>(values.Integer(1)),
                    static_cast<DWORD>(values.Integer(2))};
        return transaction.Commit(ERROR_SUCCESS);
    });
}

// data_version moves when another connection commits, the total of changes when this one alters
// rows; either alone would miss the other's writes. Changes that were rolled back count too, which
// costs a cursor a rescan but never gives a wrong item.
Hive::ChangeStamp Hive::Stamp() {
    Statement version(*FStatements, "PRAGMA data_version");
    version.Step();
    return {version.Integer(0), sqlite3_total_changes64(FDatabase)};
}

namespace {

// Reads a cursor's position from the first column: a name for subkeys, a rowid for values.
template <typename Position> Position ColumnOf(Statement &statement);
template <> std::string ColumnOf<std::string>(Statement &statement) {
    return statement.Text(0);
}
template <> std::int64_t ColumnOf<std::int64_t>(Statement &statement) {
    return statement.Integer(0);
}

// The three queries of a set must sort alike and compare by that same order, or resuming from a
// position would skip or repeat items that the full scan counts.
constexpr char SubKeysAll[] = "SELECT name FROM keys WHERE parent = ? ORDER BY name COLLATE NOCASE";
constexpr char SubKeysSame[] = "SELECT name FROM keys WHERE parent = ? AND name >= ? COLLATE "
                               "NOCASE ORDER BY name COLLATE NOCASE LIMIT 1";
constexpr char SubKeysNext[] = "SELECT name FROM keys WHERE parent = ? AND name > ? COLLATE "
                               "NOCASE ORDER BY name COLLATE NOCASE LIMIT 1";
constexpr char ValuesAll[] = "SELECT rowid FROM key_values WHERE key = ? ORDER BY rowid";
constexpr char ValuesSame[] =
    "SELECT rowid FROM key_values WHERE key = ? AND rowid >= ? ORDER BY rowid LIMIT 1";
constexpr char ValuesNext[] =
    "SELECT rowid FROM key_values WHERE key = ? AND rowid > ? ORDER BY rowid LIMIT 1";

} // namespace

// Finds the item at index without counting from the start when the cursor is near. With the cursor
// on item 4, index 4 runs the "same" query and index 5 the "next" query, each reading one row.
// Since "next" moves a single item on, Reaches must accept no index other than these two, and only
// while key and stamp still hold.
template <typename Position>
std::optional<Position> Hive::ItemAt(EnumCursor<Position> &cursor, const EnumQueries &queries,
                                     KeyId key, DWORD index) {
    const ChangeStamp stamp = Stamp();
    std::optional<Position> found;
    if (cursor.Reaches(key, index, stamp)) {
        Statement query(*FStatements, index == cursor.index ? queries.same : queries.next);
        if (query.Bind(1, key).Bind(2, cursor.position).Step())
            found = ColumnOf<Position>(query);
    } else {
        Statement all(*FStatements, queries.all);
        all.Bind(1, key);
        // Counts from 0, so index 3 takes the fourth row. found is tested before Step, so no row
        // is read past the wanted one.
        for (DWORD counted = 0; !found && all.Step(); ++counted)
            if (counted == index)
                found = ColumnOf<Position>(all);
    }
    // An index past the end leaves the cursor where it was.
    if (found)
        cursor = EnumCursor<Position>{key, index, stamp, *found};
    return found;
}

LONG Hive::EnumKey(KeyId key, DWORD index, std::string &name) {
    return Guarded([&] {
        Transaction transaction(*this, Transaction::Read);
        if (!KeyExists(key))
            return ERROR_KEY_DELETED;
        // The hive has one cursor for subkeys and another for values, so listing both kinds by
        // turns keeps each position. Two listings of subkeys under different keys displace each
        // other's and fall back to the full scan.
        std::optional<std::string> found =
            ItemAt(FSubKeyCursor, {SubKeysSame, SubKeysNext, SubKeysAll}, key, index);
        if (!found)
            return ERROR_NO_MORE_ITEMS;
        name = std::move(*found);
        return transaction.Commit(ERROR_SUCCESS);
    });
}

LONG Hive::QueryValue(KeyId key, std::string_view name, bool withData, Value &value) {
    return Guarded([&] {
        Transaction transaction(*this, Transaction::Read);
        if (!KeyExists(key))
            return ERROR_KEY_DELETED;
        Statement query(*FStatements, "SELECT name, type, length(data), data FROM key_values "
                                      "WHERE key = ? AND name = ? COLLATE NOCASE");
        if (!query.Bind(1, key).Bind(2, name).Step())
            return ERROR_FILE_NOT_FOUND;
        value.name = query.Text(0);
        value.type = static_cast<DWORD>(query.Integer(1));
        if (!withData) {
            // Without withData the caller gets zeros of the right length: the size can be learnt
            // without reading the data, and a fetch denial does not apply.
            value.data.assign(static_cast<std::size_t>(query.Integer(2)), 0);
        } else {
            if (IsDenied(KeyPath(key), name, "fetch"))
                return ERROR_ACCESS_DENIED;
            value.data = query.Blob(3);
        }
        return transaction.Commit(ERROR_SUCCESS);
    });
}

// Names match without regard to ASCII case, and an update changes only type and data: after "Foo",
// setting "FOO" keeps the spelling "Foo". SQLite accepts the ON CONFLICT clause only with a unique
// index on the same columns and collation.
LONG Hive::SetValue(KeyId key, std::string_view name, DWORD type, const BYTE *data, DWORD size) {
    return Guarded([&] {
        Transaction transaction(*this, Transaction::Write);
        if (!KeyExists(key))
            return ERROR_KEY_DELETED;
        if (IsDenied(KeyPath(key), name, "set"))
            return ERROR_ACCESS_DENIED;
        // Updating in place keeps the value's place in the enumeration order.
        Statement upsert(*FStatements,
                         "INSERT INTO key_values(key, name, type, data) VALUES (?, ?, ?, ?) "
                         "ON CONFLICT(key, name COLLATE NOCASE) DO UPDATE SET "
                         "type = excluded.type, data = excluded.data");
        upsert.Bind(1, key)
            .Bind(2, name)
            .Bind(3, static_cast<std::int64_t>(type))
            .BindBlob(4, data, size);
        upsert.Step();
        return transaction.Commit(ERROR_SUCCESS);
    });
}

LONG Hive::DeleteValue(KeyId key, std::string_view name) {
    return Guarded([&] {
        Transaction transaction(*this, Transaction::Write);
        if (!KeyExists(key))
            return ERROR_KEY_DELETED;
        Statement remove(*FStatements,
                         "DELETE FROM key_values WHERE key = ? AND name = ? COLLATE NOCASE");
        remove.Bind(1, key).Bind(2, name).Step();
        // Counts the rows of the latest DELETE, so it must be read before another statement
        // changes any. Zero means that there was no such value.
        if (sqlite3_changes(FDatabase) == 0)
            return ERROR_FILE_NOT_FOUND;
        return transaction.Commit(ERROR_SUCCESS);
    });
}

LONG Hive::EnumValue(KeyId key, DWORD index, bool withData, Value &value) {
    return Guarded([&] {
        Transaction transaction(*this, Transaction::Read);
        if (!KeyExists(key))
            return ERROR_KEY_DELETED;
        // The index is first turned into a rowid; the row is then read in the same transaction, so
        // it cannot vanish in between.
        const std::optional<std::int64_t> row =
            ItemAt(FValueCursor, {ValuesSame, ValuesNext, ValuesAll}, key, index);
        if (!row)
            return ERROR_NO_MORE_ITEMS;
        Statement query(*FStatements, "SELECT name, type, data FROM key_values WHERE rowid = ?");
        query.Bind(1, *row).Step();
        value.name = query.Text(0);
        value.type = static_cast<DWORD>(query.Integer(1));
        value.data = query.Blob(2);
        // Denials are looked up by value name, which an index does not give, so this check has to
        // follow the reading of the row.
        if (withData && IsDenied(KeyPath(key), value.name, "fetch"))
            return ERROR_ACCESS_DENIED;
        return transaction.Commit(ERROR_SUCCESS);
    });
}

} // namespace registry
