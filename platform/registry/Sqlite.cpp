// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/registry/Sqlite.h"

namespace registry {

// Runs all the statements in sql through sqlite3_exec with no row callback, so any rows they yield
// are dropped. The first statement that fails ends the run, and what ran before it is not undone
// here.
void Execute(sqlite3 *database, const char *sql) {
    char *message = nullptr;
    const int result = sqlite3_exec(database, sql, nullptr, nullptr, &message);
    if (result != SQLITE_OK) {
        // The text is copied before the message is freed. SQLite may leave the message null, and
        // the code's general description then stands in.
        const std::string text = message ? message : sqlite3_errstr(result);
        sqlite3_free(message);
        throw DatabaseError(result, text);
    }
}

// The temporary Statement goes at the end of this line, which resets the cached statement for its
// next use.
void Execute(StatementCache &cache, const char *sql) {
    Statement(cache, sql).Step();
}

// Has to run while the connection is still open, and after every Statement that borrowed from the
// cache is gone.
StatementCache::~StatementCache() {
    for (const auto &[sql, statement] : FStatements)
        sqlite3_finalize(statement);
}

sqlite3_stmt *StatementCache::Take(const char *sql) {
    auto found = FStatements.find(sql);
    if (found == FStatements.end()) {
        sqlite3_stmt *statement = nullptr;
        const int result =
            sqlite3_prepare_v3(FDatabase, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        if (result != SQLITE_OK)
            throw DatabaseError(result, sqlite3_errmsg(FDatabase));
        // Reached only after a successful prepare, so a failed text is not stored and is tried
        // again at the next call.
        found = FStatements.emplace(sql, statement).first;
    }
    // Busy means stepped but neither finished nor reset, as when a loop over rows runs the same
    // SQL again inside its body.
    return sqlite3_stmt_busy(found->second) ? nullptr : found->second;
}

Statement::Statement(sqlite3 *database, const char *sql) {
    const int result = sqlite3_prepare_v2(database, sql, -1, &FStatement, nullptr);
    if (result != SQLITE_OK)
        throw DatabaseError(result, sqlite3_errmsg(database));
}

Statement::Statement(StatementCache &cache, const char *sql) : FStatement(cache.Take(sql)) {
    FCached = FStatement != nullptr;
    if (!FCached) {
        const int result = sqlite3_prepare_v2(cache.Database(), sql, -1, &FStatement, nullptr);
        if (result != SQLITE_OK)
            throw DatabaseError(result, sqlite3_errmsg(cache.Database()));
    }
}

Statement::~Statement() {
    if (FCached) {
        // The reset ends a read left at a row. It keeps the bindings, so they are cleared
        // separately and no old value reaches the next user.
        sqlite3_reset(FStatement);
        sqlite3_clear_bindings(FStatement);
    } else {
        sqlite3_finalize(FStatement);
    }
}

Statement &Statement::Bind(int index, std::int64_t value) {
    Check(sqlite3_bind_int64(FStatement, index, value));
    return *this;
}

Statement &Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go before Step.
    Check(sqlite3_bind_text(FStatement, index, text.data(), static_cast<int>(text.size()),
                            SQLITE_TRANSIENT));
    return *this;
}

Statement &Statement::BindBlob(int index, const BYTE *data, DWORD size) {
    static const BYTE none = 0;
    // SQLite binds NULL for a null pointer, so size 0 passes the address of a static byte instead.
    Check(sqlite3_bind_blob(FStatement, index, size ? data : &none, static_cast<int>(size),
                            SQLITE_TRANSIENT));
    return *this;
}

bool Statement::Step() {
    const int result = sqlite3_step(FStatement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    throw DatabaseError(result, sqlite3_errmsg(sqlite3_db_handle(FStatement)));
}

std::string Statement::Text(int column) {
    // The text is fetched before its byte count, because the fetch may convert the value and
    // change its size.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(FStatement, column));
    return text ? std::string(text,
                              static_cast<std::size_t>(sqlite3_column_bytes(FStatement, column)))
                : std::string();
}

std::vector<BYTE> Statement::Blob(int column) {
    const auto *data = static_cast<const BYTE *>(sqlite3_column_blob(FStatement, column));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(FStatement, column));
    // SQLite returns null for a zero-length blob as well as for NULL, so both come back empty.
    return data ? std::vector<BYTE>(data, data + size) : std::vector<BYTE>();
}

void Statement::Check(int result) {
    if (result != SQLITE_OK)
        throw DatabaseError(result, sqlite3_errstr(result));
}

} // namespace registry
