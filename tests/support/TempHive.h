#pragma once

// A fresh hive file in a temporary directory for one test; the environment
// points the platform at it until the fixture ends. The helpers read and
// prepare the hive through the platform's registry calls, so a test states
// what is stored in the terms a user of the registry would.
#include "platform/WinTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

// Where the saver keeps its settings, spelled out so that the tests pin it.
inline constexpr char ConfigKey[] = "Software\\Halvane\\Tumblewick!\\Config";

struct StoredValue {
    DWORD type;
    std::string data;
    bool operator==(const StoredValue &) const = default;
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

    std::filesystem::path FDirectory;
    std::filesystem::path FHiveFile;
};
