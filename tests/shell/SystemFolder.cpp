// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/shell/SystemFolder.h"

#include "platform/registry/Registry.h"

#include <cstdlib>
#include <fstream>

namespace {

// Lays out a drive C under the hive's temporary folder and publishes its path, and that of the
// record file, through environment variables. The hive is set up first because the paths build on
// FDirectory, and the variables are cleared before it is torn down.
constexpr char DriveCVariable[] = "TUMBLEWICK_DRIVE_C";
constexpr char RecordVariable[] = "TUMBLEWICK_FAKE_RECORD";

} // namespace

void SystemFolder::SetUp() {
    TempHive::SetUp();
    const std::filesystem::path driveC = FDirectory / "drive_c";
    FSystemFolder = driveC / "WINDOWS" / "SYSTEM";
    std::filesystem::create_directories(FSystemFolder);
    FRecordFile = FDirectory / "record.txt";
    setenv(DriveCVariable, driveC.c_str(), 1);
    setenv(RecordVariable, FRecordFile.c_str(), 1);
}

void SystemFolder::TearDown() {
    unsetenv(DriveCVariable);
    unsetenv(RecordVariable);
    TempHive::TearDown();
}

void SystemFolder::Place(const std::filesystem::path &library, const std::string &fileName) {
    // copy_file throws when the target exists, so each file name can be placed once per test.
    std::filesystem::copy_file(library, FSystemFolder / fileName);
}

void SystemFolder::StoreUsePassword(DWORD flag) {
    StoreDword(DesktopKey, UsePasswordValue, flag);
}

std::vector<std::string> SystemFolder::Record() const {
    std::vector<std::string> lines;
    // Without a record file the stream fails to open and the result is empty.
    std::ifstream file(FRecordFile);
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}
