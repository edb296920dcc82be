// SPDX-License-Identifier: GPL-2.0-or-later
// What the hive makes of the file it is given: its own files, those of
// earlier builds, other programs' databases and files that are no database.
#include "platform/registry/Registry.h"
#include "tests/support/TempHive.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <sqlite3.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// "TwRg", which marks the hive's files.
constexpr std::int64_t OurApplicationId = 0x54775267;
// A refusal comes well before the busy wait of 5 s would end.
constexpr auto AtOnce = 2s;

// The tables that hives carried before they were marked.
constexpr char EarlierTables[] = R"sql(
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
INSERT INTO keys(id, parent, name) VALUES (2, 1, 'Software');
INSERT INTO key_values VALUES (2, 'Kept', 1, CAST('yes' AS BLOB));
)sql";

class HiveFileTest : public TempHive {
protected:
    // Reads one number through a connection of its own, so the answer comes from the file and not
    // from the hive's own state. The chain stops at the first step that fails and leaves -1, which
    // no test expects.
    std::int64_t Pragma(const char *sql) {
        sqlite3 *database = nullptr;
        sqlite3_stmt *query = nullptr;
        std::int64_t value = -1;
        if (sqlite3_open(FHiveFile.c_str(), &database) == SQLITE_OK &&
            sqlite3_prepare_v2(database, sql, -1, &query, nullptr) == SQLITE_OK &&
            sqlite3_step(query) == SQLITE_ROW)
            value = sqlite3_column_int64(query, 0);
        // The statement has to go before the connection, or sqlite3_close refuses with
        // SQLITE_BUSY. Both calls accept null, so this also serves after a failed open or prepare.
        sqlite3_finalize(query);
        sqlite3_close(database);
        return value;
    }
    // Stream iterators take the file byte for byte, with NULs and line ends kept. A file that
    // cannot be opened gives an empty string.
    std::string Bytes() {
        std::ifstream stream(FHiveFile, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(stream), {});
    }
    // Replaces the whole content. The temporary stream is closed at the end of the statement, so
    // the bytes are in the file before the next call looks at it.
    void WriteBytes(const std::string &bytes) {
        std::ofstream(FHiveFile, std::ios::binary) << bytes;
    }
};

TEST_F(HiveFileTest, NewFileIsMarkedAsAHive) {
    TempHive::CreateKey("Software");
    EXPECT_EQ(Pragma("PRAGMA application_id"), OurApplicationId);
    EXPECT_EQ(Pragma("PRAGMA user_version"), 1);
}

TEST_F(HiveFileTest, EmptyFileIsMadeAHive) {
    // SQLite takes a file of zero length for a new, empty database, so this must not be refused as
    // foreign.
    WriteBytes("");
    TempHive::CreateKey("Software");
    EXPECT_TRUE(KeyExists("Software"));
    EXPECT_EQ(Pragma("PRAGMA application_id"), OurApplicationId);
}

TEST_F(HiveFileTest, HiveOfAnEarlierBuildIsAdoptedWithItsValues) {
    ExecuteOnFile(EarlierTables);
    EXPECT_EQ(Fetch("Software", "Kept"), (StoredValue{REG_SZ, "yes"}));
    EXPECT_EQ(Pragma("PRAGMA application_id"), OurApplicationId);
    EXPECT_EQ(Pragma("PRAGMA user_version"), 1);
    TempHive::StoreText("Software", "Added", "1");
    // StoreText writes the terminator along with the text, hence two bytes for "1".
    EXPECT_EQ(Fetch("Software", "Added"), (StoredValue{REG_SZ, std::string("1\0", 2)}));
}

// One file that the hive must refuse; reason is a fragment that the failure text has to contain.
struct ForeignCase {
    const char *what;
    const char *sql; // null: the file is no database at all
    const char *reason;
};

// GoogleTest finds this by argument lookup and prints the label instead of the struct's raw bytes.
void PrintTo(const ForeignCase &testCase, std::ostream *out) {
    *out << testCase.what;
}

class ForeignFileTest : public HiveFileTest, public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignFileTest, IsRefusedAtOnceUnchangedAndNamed) {
    // The run of x is long enough to hold a database header but lacks SQLite's signature. An empty
    // file would not do, as that is made a hive.
    if (GetParam().sql)
        ExecuteOnFile(GetParam().sql);
    else
        WriteBytes(std::string(8192, 'x'));
    // Taken before the first registry call, so that anything either call writes shows up in the
    // comparison.
    const std::string before = Bytes();

    const auto start = Clock::now();
    HKEY key = nullptr;
    const LONG opened = RegOpenKeyExA(HKEY_CURRENT_USER, "keys", 0, KEY_ALL_ACCESS, &key);
    // Creating is tried as well as opening, since it is the call that would have reason to write.
    const LONG created = RegCreateKeyExA(HKEY_CURRENT_USER, "keys", 0, nullptr, 0, KEY_ALL_ACCESS,
                                         nullptr, &key, nullptr);
    const std::string failure = RegGetHiveFailure();
    const auto took = Clock::now() - start;

    EXPECT_EQ(opened, ERROR_BADDB);
    EXPECT_EQ(created, ERROR_BADDB);
    EXPECT_LT(took, AtOnce);
    EXPECT_NE(failure.find(FHiveFile.string()), std::string::npos) << failure;
    EXPECT_NE(failure.find(GetParam().reason), std::string::npos) << failure;
    // Equal bytes rule out a mark, a table or a changed journal mode; a -wal file beside it would
    // show that write-ahead logging had been started on a foreign database.
    EXPECT_EQ(Bytes(), before);
    EXPECT_FALSE(std::filesystem::exists(FHiveFile.string() + "-wal"));
}

// The second case has no application id, just like an earlier hive, so its tables must decide:
// keys is there, but key_values is not. In the third, 1417106023 is OurApplicationId in decimal,
// so the file counts as a hive and only version 2, above the current 1, refuses it.
INSTANTIATE_TEST_SUITE_P(
    Files, ForeignFileTest,
    ::testing::Values(ForeignCase{"AnotherProgramsId",
                                  "PRAGMA application_id=1234; CREATE TABLE notes(text);",
                                  "application id"},
                      ForeignCase{"TablesOfAnotherProgram",
                                  "CREATE TABLE keys(id INTEGER PRIMARY KEY, parent, name); "
                                  "INSERT INTO keys VALUES (1, NULL, 'theirs');",
                                  "tables are not a registry hive's"},
                      ForeignCase{"NewerSchema",
                                  "PRAGMA application_id=1417106023; PRAGMA user_version=2;",
                                  "newer version"},
                      ForeignCase{"NoDatabase", nullptr, "file is not a database"}),
    [](const auto &testCase) { return std::string(testCase.param.what); });

} // namespace
