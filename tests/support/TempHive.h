// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A fresh hive file in a temporary directory for one test; the environment
// points the platform at it until the fixture ends. The helpers read and
// prepare the hive through the platform's registry calls, so a test states
// what is stored in the terms a user of the registry would.
#include "platform/WinTypes.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

// Where the saver keeps its settings, spelled out so that the tests pin it.
inline constexpr char ConfigKey[] = "Software\\Halvane\\Tumblewick!\\Config";

struct StoredValue {
    DWORD type;
    std::string data;
    bool operator==(const StoredValue &) const = default;
};

struct sqlite3;

// Holds the hive file locked, as another process might, until it goes: no
// other connection can open, read or write it meanwhile. Made by TempHive::Lock.
class THiveLock {
public:
    explicit THiveLock(const std::filesystem::path &hiveFile);
    THiveLock(const THiveLock &) = delete;
    THiveLock &operator=(const THiveLock &) = delete;
    ~THiveLock();

private:
    sqlite3 *FDatabase = nullptr;
};

class TempHive : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Stores a value under key path (created when missing); data as raw bytes.
    void Store(const std::string &keyPath, const std::string &name, DWORD type,
               const std::string &data);
    // Stores text as REG_SZ with its terminating NUL.
    void StoreText(const std::string &keyPath, const std::string &name, const std::string &text);
    // Stores value as REG_DWORD, its four bytes as the machine keeps them.
    void StoreDword(const std::string &keyPath, const std::string &name, DWORD value);
    std::optional<StoredValue> Fetch(const std::string &keyPath, const std::string &name);
    bool KeyExists(const std::string &keyPath);
    void CreateKey(const std::string &keyPath);
    // Adds a row to the hive's table of denials ('create', 'set' or 'fetch').
    void Deny(const std::string &keyPath, const std::string &valueName,
              const std::string &operation);

    // Runs sql on the hive file through a connection of the test's own, as
    // another process would.
    void ExecuteOnFile(const std::string &sql);
    // Makes the hive file something that is no database at all.
    void Spoil();
    // Locks the hive file, after this process has let it go (the platform
    // keeps one hive open, so having it open another one closes this one).
    std::unique_ptr<THiveLock> Lock();

    std::filesystem::path FDirectory;
    std::filesystem::path FHiveFile;
};
