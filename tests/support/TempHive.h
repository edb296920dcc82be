#pragma once

// A fresh hive file and drive folder in a temporary directory for one test;
// the environment points the platform at them until the fixture ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class TempHive : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path FDirectory;
    std::filesystem::path FHiveFile;
};
