// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/support/TempHive.h"

#include "platform/registry/Registry.h"

#include <cstdlib>
#include <fstream>
#include <sqlite3.h>

namespace {

// As long as the hive itself waits for a lock.
constexpr int HiveBusyWaitMs = 5000;

// Opens the key, creating it when missing. The caller must close the handle.
HKEY CreateOrFail(const std::string &keyPath) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS)
        << keyPath;
    return key;
}

} // namespace

void TempHive::SetUp() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tumblewick-test-XXXXXX").string();
    // mkdtemp puts the final name into the string's own buffer, so FDirectory is taken from it
    // afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    FDirectory = pattern;
    FHiveFile = FDirectory / "registry.sqlite3";
    // Programs started by the test inherit this variable and so open the same hive.
    setenv("TUMBLEWICK_REGISTRY", FHiveFile.c_str(), 1);
}

void TempHive::TearDown() {
    // The variable goes first, so that it never names a directory that is gone.
    unsetenv("TUMBLEWICK_REGISTRY");
    std::filesystem::remove_all(FDirectory);
}

void TempHive::Store(const std::string &keyPath, const std::string &name, DWORD type,
                     const std::string &data) {
    const HKEY key = CreateOrFail(keyPath);
    EXPECT_EQ(RegSetValueExA(key, name.c_str(), 0, type,
                             reinterpret_cast<const BYTE *>(data.data()),
                             static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

void TempHive::StoreText(const std::string &keyPath, const std::string &name,
                         const std::string &text) {
    // The added NUL counts towards the size: "24" is stored as three bytes.
    Store(keyPath, name, REG_SZ, text + '\0');
}

void TempHive::StoreDword(const std::string &keyPath, const std::string &name, DWORD value) {
    // The explicit length keeps zero bytes, which most small numbers contain; without it the
    // string would end at the first one.
    Store(keyPath, name, REG_DWORD,
          std::string(reinterpret_cast<const char *>(&value), sizeof value));
}

// A missing key and a missing value both give nothing. The data comes back raw, so a text stored
// by StoreText still has its NUL at the end.
std::optional<StoredValue> TempHive::Fetch(const std::string &keyPath, const std::string &name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return std::nullopt;
    StoredValue value{REG_NONE, {}};
    DWORD size = 0;
    // Without a buffer the call reports the type and the size; the second call then fills a buffer
    // of that size.
    LONG result = RegQueryValueExA(key, name.c_str(), nullptr, &value.type, nullptr, &size);
    if (result == ERROR_SUCCESS) {
        value.data.resize(size);
        result = RegQueryValueExA(key, name.c_str(), nullptr, &value.type,
                                  reinterpret_cast<BYTE *>(value.data.data()), &size);
    }
    // Closed before the result is judged, so both ways out release the key.
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

// Opens without creating, so asking about a key does not bring it into being.
bool TempHive::KeyExists(const std::string &keyPath) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

void TempHive::CreateKey(const std::string &keyPath) {
    RegCloseKey(CreateOrFail(keyPath));
}

void TempHive::Deny(const std::string &keyPath, const std::string &valueName,
                    const std::string &operation) {
    // Opening the root once makes sure the hive and its tables exist.
    DWORD subKeys = 0;
    ASSERT_EQ(RegQueryInfoKeyA(HKEY_CURRENT_USER, nullptr, nullptr, nullptr, &subKeys, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    sqlite3 *database = nullptr;
    // A denial is a row in the hive's own table, so it is written through SQLite and not through
    // the registry calls.
    ASSERT_EQ(sqlite3_open(FHiveFile.c_str(), &database), SQLITE_OK);
    sqlite3_stmt *insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(database,
                                 "INSERT INTO denials(key_path, value_name, operation) "
                                 "VALUES (?, ?, ?)",
                                 -1, &insert, nullptr),
              SQLITE_OK);
    // Parameters count from 1, a length of -1 means up to the NUL, and SQLITE_TRANSIENT makes
    // SQLite keep its own copy.
    sqlite3_bind_text(insert, 1, keyPath.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, valueName.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, operation.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
    // The statement has to go first, because sqlite3_close refuses a connection that still has
    // one.
    sqlite3_finalize(insert);
    sqlite3_close(database);
}

void TempHive::ExecuteOnFile(const std::string &sql) {
    sqlite3 *database = nullptr;
    ASSERT_EQ(sqlite3_open(FHiveFile.c_str(), &database), SQLITE_OK);
    // The program under test may hold the lock for a moment; without a wait the statement would
    // fail at once as busy.
    sqlite3_busy_timeout(database, HiveBusyWaitMs);
    char *message = nullptr;
    EXPECT_EQ(sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
    // SQLite allocates the message on an error and leaves it null otherwise; sqlite3_free accepts
    // null.
    sqlite3_free(message);
    sqlite3_close(database);
}

void TempHive::Spoil() {
    // Truncating removes the old content, so no valid database header is left at the start.
    std::ofstream file(FHiveFile, std::ios::binary | std::ios::trunc);
    file << std::string(4096, 'x');
    ASSERT_TRUE(file.good()) << FHiveFile;
}

THiveLock::THiveLock(const std::filesystem::path &hiveFile) {
    EXPECT_EQ(sqlite3_open(hiveFile.c_str(), &FDatabase), SQLITE_OK);
    // In exclusive locking mode a write transaction keeps readers out too,
    // even of a database in WAL mode.
    EXPECT_EQ(sqlite3_exec(FDatabase,
                           "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                           "INSERT INTO denials VALUES ('', '', 'set')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(FDatabase);
}

// The row inserted by the constructor was there to take the write lock and is rolled back, so the
// hive stays as it was. Closing is what frees the file, since exclusive locking mode keeps the
// lock after a transaction ends.
THiveLock::~THiveLock() {
    sqlite3_exec(FDatabase, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(FDatabase);
}

std::unique_ptr<THiveLock> TempHive::Lock() {
    const std::filesystem::path scratch = FDirectory / "scratch.sqlite3";
    setenv("TUMBLEWICK_REGISTRY", scratch.c_str(), 1);
    // Called for its side effect: opening the scratch hive makes the platform let go of the real
    // one. The variable is then pointed back, so the next registry call meets the locked file.
    EXPECT_FALSE(KeyExists("Nothing"));
    setenv("TUMBLEWICK_REGISTRY", FHiveFile.c_str(), 1);
    return std::make_unique<THiveLock>(FHiveFile);
}
