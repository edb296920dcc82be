// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/registry/HiveFile.h"

#include "platform/registry/Sqlite.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace registry {
namespace {

constexpr int BusyTimeoutMs = 5000;
constexpr auto BusyRetryPause = std::chrono::milliseconds(5);
constexpr char DefaultHiveFolder[] = "tumblewick";
constexpr char DefaultHiveName[] = "registry.sqlite3";

// The tables of the first hives, which carried no mark; earlier builds made
// exactly these, which is how their files are recognised.
constexpr char SchemaZero[] = R"sql(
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
)sql";

// What schema 1 adds: a key's values in rowid order without a sort.
constexpr char SchemaOne[] = R"sql(
CREATE INDEX IF NOT EXISTS values_in_order ON key_values(key);
INSERT OR IGNORE INTO keys(id, parent, name) VALUES (1, NULL, '');
)sql";

struct DatabaseCloser {
    void operator()(sqlite3 *database) const { sqlite3_close_v2(database); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

// A file this process may not use as a hive; the text says why.
struct UnusableFile : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string ReasonOf(int error) {
    return std::strerror(error);
}

std::string FileText(const std::filesystem::path &path) {
    return "registry file " + path.string();
}

bool MayWrite(const std::filesystem::path &path) {
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// Creates the folder (owner only) and the file (mode 0600) when the file is
// missing; SQLite gives its journal files the file's mode. False when it is
// missing and cannot be made, with the reason.
bool CreateWhenMissing(const std::filesystem::path &path, std::string &reason) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0)
        return true;
    if (errno != ENOENT)
        throw UnusableFile(ReasonOf(errno));
    std::error_code ignored;
    const std::filesystem::path folder = path.parent_path();
    if (!folder.empty() && !std::filesystem::exists(folder, ignored) &&
        std::filesystem::create_directories(folder, ignored))
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ignored);
    const int file = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file >= 0) {
        ::close(file);
        return true;
    }
    if (errno == EEXIST) // made by another process meanwhile
        return true;
    reason = "cannot create " + path.string() + ": " + ReasonOf(errno);
    return false;
}

// The path as an SQLite file name URI, every byte that could be read as part
// of the URI's syntax escaped.
std::string UriOf(const std::filesystem::path &path, const char *query) {
    std::string uri = "file:";
    for (const unsigned char c : path.string()) {
        if (std::isalnum(c) || std::strchr("/._-~", c)) {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri + "?" + query;
}

bool HasJournalContent(const std::filesystem::path &path) {
    struct stat status {};
    return ::stat((path.string() + "-wal").c_str(), &status) == 0 && status.st_size > 0;
}

Database Connect(const std::filesystem::path &path, bool readOnly) {
    sqlite3 *database = nullptr;
    int result = SQLITE_OK;
    if (readOnly) {
        // A file that nothing can change here is read as it lies, so that
        // SQLite makes no journal files beside it (they would keep the file's
        // read-only mode). Only content still in a journal needs those files.
        const std::string uri =
            UriOf(path, HasJournalContent(path) ? "mode=ro" : "mode=ro&immutable=1");
        result = sqlite3_open_v2(uri.c_str(), &database,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX,
                                 nullptr);
    } else {
        result = sqlite3_open_v2(path.c_str(), &database,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    }
    Database connection(database);
    if (result != SQLITE_OK)
        throw DatabaseError(result, database ? sqlite3_errmsg(database) : sqlite3_errstr(result));
    return connection;
}

using SchemaRows = std::vector<std::tuple<std::string, std::string, std::string, std::string>>;

SchemaRows SchemaOf(sqlite3 *database) {
    Statement query(database, "SELECT type, name, tbl_name, coalesce(sql, '') FROM "
                              "sqlite_schema ORDER BY type, name");
    SchemaRows rows;
    while (query.Step())
        rows.emplace_back(query.Text(0), query.Text(1), query.Text(2), query.Text(3));
    return rows;
}

// What an unmarked file of an earlier build holds, as SQLite records it.
const SchemaRows &EarlierSchema() {
    static const SchemaRows rows = [] {
        sqlite3 *memory = nullptr;
        sqlite3_open(":memory:", &memory);
        const Database database(memory);
        Execute(memory, SchemaZero);
        return SchemaOf(memory);
    }();
    return rows;
}

std::int64_t PragmaValue(sqlite3 *database, const char *sql) {
    Statement query(database, sql);
    query.Step();
    return query.Integer(0);
}

// Ours holds the current schema; OursEarlier an earlier one, which opening
// brings up to date.
enum class Identity { Empty, Unmarked, OursEarlier, Ours };

// What the database is; raises UnusableFile for a database that is not a hive.
Identity Identify(sqlite3 *database) {
    const auto applicationId =
        static_cast<std::int32_t>(PragmaValue(database, "PRAGMA application_id"));
    const std::int64_t version = PragmaValue(database, "PRAGMA user_version");
    if (applicationId == HiveApplicationId) {
        if (version > HiveSchemaVersion)
            throw UnusableFile("it was made by a newer version of this program (schema " +
                               std::to_string(version) + ")");
        return version < HiveSchemaVersion ? Identity::OursEarlier : Identity::Ours;
    }
    if (applicationId != 0) {
        char id[16];
        std::snprintf(id, sizeof id, "0x%08X", static_cast<unsigned>(applicationId));
        throw UnusableFile(std::string("it is the database of another program (application id ") +
                           id + ")");
    }
    const SchemaRows rows = SchemaOf(database);
    if (version == 0 && rows.empty())
        return Identity::Empty;
    if (version == 0 && rows == EarlierSchema())
        return Identity::Unmarked;
    throw UnusableFile("it is an SQLite database whose tables are not a registry hive's");
}

// Switching to the WAL journal takes a lock that the busy handler does not
// wait for, so processes that open the hive at the same moment retry here,
// while the database is busy and no longer.
void UseWriteAheadLog(sqlite3 *database) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(BusyTimeoutMs);
    for (;;) {
        try {
            Execute(database, "PRAGMA journal_mode=WAL");
            return;
        } catch (const DatabaseError &error) {
            if (!error.Busy() || std::chrono::steady_clock::now() > deadline)
                throw;
            std::this_thread::sleep_for(BusyRetryPause);
        }
    }
}

// An empty hive in memory, for a file that does not exist and cannot be made.
OpenedHiveFile EmptyHive(std::string reason) {
    sqlite3 *memory = nullptr;
    sqlite3_open(":memory:", &memory);
    Database database(memory);
    Execute(memory, SchemaZero);
    Execute(memory, SchemaOne);
    return {database.release(), std::move(reason)};
}

// Marks the file as a hive of the current schema and adds what it lacks.
void MakeOurs(sqlite3 *database) {
    Execute(database, SchemaZero);
    Execute(database, SchemaOne);
    const std::string mark = "PRAGMA application_id=" + std::to_string(HiveApplicationId) +
                             "; PRAGMA user_version=" + std::to_string(HiveSchemaVersion);
    Execute(database, mark.c_str());
}

OpenedHiveFile Open(const std::filesystem::path &path) {
    std::string cannotCreate;
    if (!CreateWhenMissing(path, cannotCreate))
        return EmptyHive(cannotCreate);
    const std::filesystem::path folder =
        path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    const bool readOnly = !MayWrite(path) || !MayWrite(folder);
    Database database = Connect(path, readOnly);
    // Until the file is known to be ours, closing must not fold a journal of
    // someone else's database into its file.
    sqlite3_db_config(database.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(database.get(), BusyTimeoutMs);
    if (readOnly) {
        Execute(database.get(), "BEGIN");
        const Identity identity = Identify(database.get());
        Execute(database.get(), "COMMIT");
        const std::string reason = FileText(path) + " is read-only";
        if (identity == Identity::Empty)
            return EmptyHive(reason);
        return {database.release(), reason};
    }
    // Foreign keys can only be switched on outside a transaction.
    Execute(database.get(), "PRAGMA foreign_keys=ON");
    Execute(database.get(), "BEGIN IMMEDIATE");
    const Identity identity = Identify(database.get());
    if (identity != Identity::Ours)
        MakeOurs(database.get());
    Execute(database.get(), "COMMIT");
    sqlite3_db_config(database.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    UseWriteAheadLog(database.get());
    Execute(database.get(), "PRAGMA synchronous=NORMAL");
    return {database.release(), {}};
}

} // namespace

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

OpenedHiveFile OpenHiveFile(const std::filesystem::path &path) {
    try {
        return Open(path);
    } catch (const std::runtime_error &error) {
        return {nullptr, FileText(path) + " cannot be used: " + error.what()};
    }
}

} // namespace registry
