// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The small part of SQLite the hive uses: one-shot SQL, prepared statements
// and the error that carries SQLite's result code and reason.
#include "platform/WinTypes.h"

#include <cstdint>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace registry {

// A failure of the database, with SQLite's primary result code.
struct DatabaseError : std::runtime_error {
    DatabaseError(int result, const std::string &reason)
        : std::runtime_error(reason), code(result & 0xFF) {}
    // True when another connection holds the lock: worth waiting for.
    bool Busy() const { return code == SQLITE_BUSY || code == SQLITE_LOCKED; }
    int code;
};

// Runs sql, which may hold several statements; raises DatabaseError.
void Execute(sqlite3 *database, const char *sql);

// Statements prepared once per connection and text (told apart by the text's
// address, so meant for literals), which spares parsing them at every call.
class StatementCache {
public:
    explicit StatementCache(sqlite3 *database) : FDatabase(database) {}
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;
    ~StatementCache();

    sqlite3 *Database() const { return FDatabase; }
    // The statement for sql, ready to bind; null when it is in use already.
    sqlite3_stmt *Take(const char *sql);

private:
    sqlite3 *FDatabase;
    std::unordered_map<const char *, sqlite3_stmt *> FStatements;
};

// One prepared statement; steps raise DatabaseError on failure.
class Statement {
public:
    Statement(sqlite3 *database, const char *sql);
    // A statement of the cache, reset for its next use when this goes; a
    // fresh one while the cached one is in use.
    Statement(StatementCache &cache, const char *sql);
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement();

    Statement &Bind(int index, std::int64_t value);
    Statement &Bind(int index, std::string_view text);
    // An empty blob still binds as a blob, never as NULL.
    Statement &BindBlob(int index, const BYTE *data, DWORD size);

    // True while a row is available.
    bool Step();
    void Reset() { sqlite3_reset(FStatement); }

    std::int64_t Integer(int column) { return sqlite3_column_int64(FStatement, column); }
    std::string Text(int column);
    std::vector<BYTE> Blob(int column);

private:
    void Check(int result);

    sqlite3_stmt *FStatement = nullptr;
    bool FCached = false;
};

// Runs one statement of the cache that yields no rows, such as BEGIN.
void Execute(StatementCache &cache, const char *sql);

} // namespace registry
