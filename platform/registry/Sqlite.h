#pragma once

// The small part of SQLite the hive uses: one-shot SQL, prepared statements
// and the error that carries SQLite's result code and reason.
#include "platform/WinTypes.h"

#include <cstdint>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <string_view>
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

// One prepared statement; steps raise DatabaseError on failure.
class Statement {
public:
    Statement(sqlite3 *database, const char *sql);
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement() { sqlite3_finalize(FStatement); }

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
};

} // namespace registry
