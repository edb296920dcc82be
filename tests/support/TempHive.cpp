#include "tests/support/TempHive.h"

#include <cstdlib>

void TempHive::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tumblewick-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    FDirectory = pattern;
    FHiveFile = FDirectory / "registry.sqlite3";
    setenv("TUMBLEWICK_REGISTRY", FHiveFile.c_str(), 1);
}

void TempHive::TearDown() {
    unsetenv("TUMBLEWICK_REGISTRY");
    std::filesystem::remove_all(FDirectory);
}
