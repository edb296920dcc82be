#include "platform/registry/Hive.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sqlite3.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace registry {
namespace {

constexpr int BusyTimeoutMs = 5000;
constexpr char DefaultHiveFolder[] = "tumblewick";
constexpr char DefaultHiveName[] = "registry.sqlite3";

// Raised inside the hive for any failure of the database; every public
// operation turns it into ERROR_BADDB.
struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr char Schema[] = R"sql(
CREATE TABLE IF NOT EXISTS keys(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    parent INTEGER REFERENCES keys(id),
    name TEXT NOT NULL);
CREATE UNIQUE INDEX IF NOT EXISTS keys_by_name ON keys(parent, name COLLATE NOCASE);
CREATE TABLE IF NOT EXISTS key_values(
    key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    type INTEGER NOT NULL,
    data BLOB NOT NULL);
CREATE UNIQUE INDEX IF NOT EXISTS values_by_name ON key_values(key, name COLLATE NOCASE);
CREATE TABLE IF NOT EXISTS denials(
    key_path TEXT NOT NULL COLLATE NOCASE,
    value_name TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    operation TEXT NOT NULL CHECK (operation IN ('create', 'set', 'fetch')));
INSERT OR IGNORE INTO keys(id, parent, name) VALUES (1, NULL, '');
)sql";

// One prepared statement; steps raise DatabaseError on failure.
class Statement {
public:
    Statement(sqlite3 *database, const char *sql) {
        if (sqlite3_prepare_v2(database, sql, -1, &FStatement, nullptr) != SQLITE_OK)
            throw DatabaseError(sqlite3_errmsg(database));
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement() { sqlite3_finalize(FStatement); }

    Statement &Bind(int index, std::int64_t value) {
        Check(sqlite3_bind_int64(FStatement, index, value));
        return *this;
    }
    Statement &Bind(int index, std::string_view text) {
        Check(sqlite3_bind_text(FStatement, index, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    // An empty blob still binds as a blob, never as NULL.
    Statement &BindBlob(int index, const BYTE *data, DWORD size) {
        static const BYTE none = 0;
        Check(sqlite3_bind_blob(FStatement, index, size ? data : &none, static_cast<int>(size),
                                SQLITE_TRANSIENT));
        return *this;
    }

    // True while a row is available.
    bool Step() {
        const int result = sqlite3_step(FStatement);
        if (result == SQLITE_ROW)
            return true;
        if (result == SQLITE_DONE)
            return false;
        throw DatabaseError(sqlite3_errmsg(sqlite3_db_handle(FStatement)));
    }

    void Reset() { sqlite3_reset(FStatement); }

    std::int64_t Integer(int column) { return sqlite3_column_int64(FStatement, column); }
    std::string Text(int column) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(FStatement, column));
        return text ? std::string(
                          text, static_cast<std::size_t>(sqlite3_column_bytes(FStatement, column)))
                    : std::string();
    }
    std::vector<BYTE> Blob(int column) {
        const auto *data = static_cast<const BYTE *>(sqlite3_column_blob(FStatement, column));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(FStatement, column));
        return data ? std::vector<BYTE>(data, data + size) : std::vector<BYTE>();
    }

private:
    void Check(int result) {
        if (result != SQLITE_OK)
            throw DatabaseError(sqlite3_errstr(result));
    }

    sqlite3_stmt *FStatement = nullptr;
};

void Execute(sqlite3 *database, const char *sql) {
    char *message = nullptr;
    if (sqlite3_exec(database, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "database error";
        sqlite3_free(message);
        throw DatabaseError(text);
    }
}

// Switching to the WAL journal takes a lock that the busy handler does not
// wait for, so processes that open the hive at the same moment retry here.
void UseWriteAheadLog(sqlite3 *database) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(BusyTimeoutMs);
    for (;;) {
        try {
            Execute(database, "PRAGMA journal_mode=WAL");
            return;
        } catch (const DatabaseError &) {
            if (std::chrono::steady_clock::now() > deadline)
                throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
}

std::filesystem::path HivePath() {
    if (const char *named = std::getenv("TUMBLEWICK_REGISTRY"); named && *named)
        return named;
    std::filesystem::path config;
    if (const char *xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        config = xdg;
    } else {
        const char *home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd *user = getpwuid(getuid());
            home = user ? user->pw_dir : "/";
        }
        config = std::filesystem::path(home) / ".config";
    }
    return config / DefaultHiveFolder / DefaultHiveName;
}

// Creates the file with mode 0600 before SQLite opens it; SQLite gives its
// journal files the same mode.
void CreatePrivateFile(const std::filesystem::path &path) {
    std::error_code ignored;
    if (!path.parent_path().empty() && !std::filesystem::exists(path.parent_path(), ignored)) {
        std::filesystem::create_directories(path.parent_path(), ignored);
        std::filesystem::permissions(path.parent_path(), std::filesystem::perms::owner_all,
                                     ignored);
    }
    const int file = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (file >= 0)
        ::close(file);
}

std::shared_ptr<Hive> OpenHive(const std::filesystem::path &path) {
    CreatePrivateFile(path);
    sqlite3 *database = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &database, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(database);
        return nullptr;
    }
    auto hive = std::make_shared<Hive>(database);
    try {
        sqlite3_busy_timeout(database, BusyTimeoutMs);
        UseWriteAheadLog(database);
        Execute(database, "PRAGMA foreign_keys=ON; PRAGMA synchronous=NORMAL");
        Execute(database, "BEGIN IMMEDIATE");
        Execute(database, Schema);
        Execute(database, "COMMIT");
    } catch (const DatabaseError &) {
        return nullptr;
    }
    return hive;
}

template <typename Operation> LONG Guarded(Operation operation) {
    try {
        return operation();
    } catch (const DatabaseError &) {
        return ERROR_BADDB;
    }
}

} // namespace

// BEGIN (IMMEDIATE for writers, so that a reader never has to upgrade its
// lock) and ROLLBACK unless committed.
class Hive::Transaction {
public:
    enum Kind { Read, Write };
    Transaction(sqlite3 *database, Kind kind) : FDatabase(database) {
        Execute(database, kind == Write ? "BEGIN IMMEDIATE" : "BEGIN");
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    ~Transaction() {
        if (FOpen)
            sqlite3_exec(FDatabase, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    LONG Commit(LONG result) {
        if (result == ERROR_SUCCESS) {
            Execute(FDatabase, "COMMIT");
            FOpen = false;
        }
        return result;
    }

private:
    sqlite3 *FDatabase;
    bool FOpen = true;
};

std::shared_ptr<Hive> Hive::ForCurrentUser() {
    static std::filesystem::path openPath;
    static std::shared_ptr<Hive> open;
    const std::filesystem::path path = HivePath();
    if (!open || path != openPath) {
        open = OpenHive(path);
        openPath = open ? path : std::filesystem::path();
    }
    return open;
}

Hive::~Hive() {
    sqlite3_close_v2(FDatabase);
}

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

bool Hive::KeyExists(KeyId key) {
    Statement query(FDatabase, "SELECT 1 FROM keys WHERE id = ?");
    return query.Bind(1, key).Step();
}

KeyId Hive::FindChild(KeyId parent, std::string_view name) {
    Statement query(FDatabase, "SELECT id FROM keys WHERE parent = ? AND name = ? COLLATE NOCASE");
    return query.Bind(1, parent).Bind(2, name).Step() ? query.Integer(0) : 0;
}

KeyId Hive::FindPath(KeyId base, const std::vector<std::string_view> &components) {
    KeyId key = base;
    for (std::string_view component : components) {
        key = FindChild(key, component);
        if (!key)
            break;
    }
    return key;
}

std::string Hive::KeyPath(KeyId key) {
    std::string path;
    Statement query(FDatabase, "SELECT parent, name FROM keys WHERE id = ?");
    while (key != RootKeyId && query.Bind(1, key).Step()) {
        path = path.empty() ? query.Text(1) : query.Text(1) + '\\' + path;
        key = query.Integer(0);
        query.Reset();
    }
    return path;
}

bool Hive::IsDenied(std::string_view keyPath, std::string_view valueName,
                    std::string_view operation) {
    Statement query(FDatabase, "SELECT 1 FROM denials WHERE key_path = ? AND operation = ? AND "
                               "(operation = 'create' OR value_name = ?)");
    return query.Bind(1, keyPath).Bind(2, operation).Bind(3, valueName).Step();
}

LONG Hive::CreateKey(KeyId base, std::string_view path, KeyId &result, bool &created) {
    std::vector<std::string_view> components;
    if (!SplitKeyPath(path, components))
        return ERROR_BAD_PATHNAME;
    // Opening a key that exists, the common case, needs no write lock.
    created = false;
    if (OpenKey(base, path, result) == ERROR_SUCCESS)
        return ERROR_SUCCESS;
    return Guarded([&] {
        Transaction transaction(FDatabase, Transaction::Write);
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
            if (IsDenied(keyPath, "", "create"))
                return ERROR_ACCESS_DENIED;
            Statement insert(FDatabase, "INSERT INTO keys(parent, name) VALUES (?, ?)");
            insert.Bind(1, key).Bind(2, component).Step();
            key = sqlite3_last_insert_rowid(FDatabase);
            created = true;
        }
        result = key;
        return transaction.Commit(ERROR_SUCCESS);
    });
}

LONG Hive::OpenKey(KeyId base, std::string_view path, KeyId &result) {
    std::vector<std::string_view> components;
    if (!SplitKeyPath(path, components))
        return ERROR_BAD_PATHNAME;
    return Guarded([&] {
        Transaction transaction(FDatabase, Transaction::Read);
        if (!KeyExists(base))
            return ERROR_KEY_DELETED;
        result = FindPath(base, components);
        if (!result)
            return ERROR_FILE_NOT_FOUND;
        return transaction.Commit(ERROR_SUCCESS);
    });
}

LONG Hive::DeleteKey(KeyId base, std::string_view path) {
    std::vector<std::string_view> components;
    if (!SplitKeyPath(path, components))
        return ERROR_BAD_PATHNAME;
    return Guarded([&] {
        Transaction transaction(FDatabase, Transaction::Write);
        if (!KeyExists(base))
            return ERROR_KEY_DELETED;
        const KeyId key = FindPath(base, components);
        if (!key)
            return ERROR_FILE_NOT_FOUND;
        Statement children(FDatabase, "SELECT 1 FROM keys WHERE parent = ?");
        if (key == RootKeyId || children.Bind(1, key).Step())
            return ERROR_ACCESS_DENIED;
        Statement remove(FDatabase, "DELETE FROM keys WHERE id = ?");
        remove.Bind(1, key).Step();
        return transaction.Commit(ERROR_SUCCESS);
    });
}

LONG Hive::QueryInfo(KeyId key, KeyInfo &info) {
    return Guarded([&] {
        Transaction transaction(FDatabase, Transaction::Read);
        if (!KeyExists(key))
            return ERROR_KEY_DELETED;
        Statement subKeys(FDatabase,
                          "SELECT count(*), coalesce(max(length(CAST(name AS BLOB))), 0) "
                          "FROM keys WHERE parent = ?");
        subKeys.Bind(1, key).Step();
        Statement values(FDatabase,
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

LONG Hive::EnumKey(KeyId key, DWORD index, std::string &name) {
    return Guarded([&] {
        Transaction transaction(FDatabase, Transaction::Read);
        if (!KeyExists(key))
            return ERROR_KEY_DELETED;
        Statement query(FDatabase, "SELECT name FROM keys WHERE parent = ? "
                                   "ORDER BY name COLLATE NOCASE LIMIT 1 OFFSET ?");
        if (!query.Bind(1, key).Bind(2, static_cast<std::int64_t>(index)).Step())
            return ERROR_NO_MORE_ITEMS;
        name = query.Text(0);
        return transaction.Commit(ERROR_SUCCESS);
    });
}

LONG Hive::QueryValue(KeyId key, std::string_view name, bool withData, Value &value) {
    return Guarded([&] {
        Transaction transaction(FDatabase, Transaction::Read);
        if (!KeyExists(key))
            return ERROR_KEY_DELETED;
        Statement query(FDatabase, "SELECT name, type, length(data), data FROM key_values "
                                   "WHERE key = ? AND name = ? COLLATE NOCASE");
        if (!query.Bind(1, key).Bind(2, name).Step())
            return ERROR_FILE_NOT_FOUND;
        value.name = query.Text(0);
        value.type = static_cast<DWORD>(query.Integer(1));
        if (!withData) {
            value.data.assign(static_cast<std::size_t>(query.Integer(2)), 0);
        } else {
            if (IsDenied(KeyPath(key), name, "fetch"))
                return ERROR_ACCESS_DENIED;
            value.data = query.Blob(3);
        }
        return transaction.Commit(ERROR_SUCCESS);
    });
}

LONG Hive::SetValue(KeyId key, std::string_view name, DWORD type, const BYTE *data, DWORD size) {
    return Guarded([&] {
        Transaction transaction(FDatabase, Transaction::Write);
        if (!KeyExists(key))
            return ERROR_KEY_DELETED;
        if (IsDenied(KeyPath(key), name, "set"))
            return ERROR_ACCESS_DENIED;
        // Updating in place keeps the value's place in the enumeration order.
        Statement upsert(FDatabase,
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
        Transaction transaction(FDatabase, Transaction::Write);
        if (!KeyExists(key))
            return ERROR_KEY_DELETED;
        Statement remove(FDatabase,
                         "DELETE FROM key_values WHERE key = ? AND name = ? COLLATE NOCASE");
        remove.Bind(1, key).Bind(2, name).Step();
        if (sqlite3_changes(FDatabase) == 0)
            return ERROR_FILE_NOT_FOUND;
        return transaction.Commit(ERROR_SUCCESS);
    });
}

LONG Hive::EnumValue(KeyId key, DWORD index, bool withData, Value &value) {
    return Guarded([&] {
        Transaction transaction(FDatabase, Transaction::Read);
        if (!KeyExists(key))
            return ERROR_KEY_DELETED;
        Statement query(FDatabase, "SELECT name, type, data FROM key_values WHERE key = ? "
                                   "ORDER BY rowid LIMIT 1 OFFSET ?");
        if (!query.Bind(1, key).Bind(2, static_cast<std::int64_t>(index)).Step())
            return ERROR_NO_MORE_ITEMS;
        value.name = query.Text(0);
        value.type = static_cast<DWORD>(query.Integer(1));
        value.data = query.Blob(2);
        if (withData && IsDenied(KeyPath(key), value.name, "fetch"))
            return ERROR_ACCESS_DENIED;
        return transaction.Commit(ERROR_SUCCESS);
    });
}

} // namespace registry
