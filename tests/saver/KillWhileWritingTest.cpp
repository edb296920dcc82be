// SPDX-License-Identifier: GPL-2.0-or-later
// A process killed while it writes leaves the hive intact and every value
// either as it was or as it was being written.
#include "saver/SettingsStore.h"
#include "tests/saver/WriterSets.h"
#include "tests/support/TempHive.h"

#include <chrono>
#include <random>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int Kills = 40;
constexpr auto WriterStartLimit = std::chrono::seconds(30);

template <typename Field>
bool OneOfTheSets(Field SaverSettings::*field, const SaverSettings &read) {
    return read.*field == FirstSet.*field || read.*field == SecondSet.*field;
}

void ExpectEveryValueFromASet(const SaverSettings &read) {
    EXPECT_TRUE(OneOfTheSets(&SaverSettings::Distance, read)) << read.Distance;
    EXPECT_TRUE(OneOfTheSets(&SaverSettings::Speed, read)) << read.Speed;
    EXPECT_TRUE(OneOfTheSets(&SaverSettings::Trails, read));
    EXPECT_TRUE(OneOfTheSets(&SaverSettings::EraseBkgd, read));
    EXPECT_TRUE(OneOfTheSets(&SaverSettings::FileName, read)) << read.FileName;
}

std::string IntegrityCheck(const std::string &file) {
    sqlite3 *database = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open(file.c_str(), &database) == SQLITE_OK) {
        sqlite3_stmt *check = nullptr;
        if (sqlite3_prepare_v2(database, "PRAGMA integrity_check", -1, &check, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW)
            result = reinterpret_cast<const char *>(sqlite3_column_text(check, 0));
        sqlite3_finalize(check);
    }
    sqlite3_close(database);
    return result;
}

// The writer process, killed and reaped however the test ends.
class Writer {
public:
    Writer() {
        char *const arguments[] = {const_cast<char *>(SETTINGS_WRITER_PATH), nullptr};
        if (posix_spawn(&FPid, SETTINGS_WRITER_PATH, nullptr, nullptr, arguments, environ) != 0)
            FPid = 0;
    }
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;
    ~Writer() {
        if (FPid)
            KillAndReap();
    }
    bool Started() const { return FPid != 0; }
    // The signal that ended the writer, or 0 when it ended by itself.
    int KillAndReap() {
        kill(FPid, SIGKILL);
        int status = 0;
        waitpid(FPid, &status, 0);
        FPid = 0;
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }

private:
    pid_t FPid = 0;
};

using KillWhileWritingTest = TempHive;

// Reads until the writer has stored a value of its second set, so that the
// kill below lands while it writes however slowly it started; false after a
// generous limit.
bool ReadUntilTheWriterHasWritten() {
    const auto limit = std::chrono::steady_clock::now() + WriterStartLimit;
    while (std::chrono::steady_clock::now() < limit) {
        const SaverSettings read = ReadSettings();
        ExpectEveryValueFromASet(read);
        if (read.Distance == SecondSet.Distance)
            return true;
    }
    return false;
}

TEST_F(KillWhileWritingTest, HiveStaysIntactAndValuesWhole) {
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> extraLifetimeMs(0, 30);
    for (int round = 0; round < Kills; ++round) {
        WriteSettings(FirstSet);
        Writer writer;
        ASSERT_TRUE(writer.Started());
        ASSERT_TRUE(ReadUntilTheWriterHasWritten()) << "no writer got as far as its second set";
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(extraLifetimeMs(random));
        while (std::chrono::steady_clock::now() < until)
            ExpectEveryValueFromASet(ReadSettings());
        ASSERT_EQ(writer.KillAndReap(), SIGKILL) << "the writer ended by itself";
        ExpectEveryValueFromASet(ReadSettings());
        ASSERT_EQ(IntegrityCheck(FHiveFile.string()), "ok") << "after kill " << round;
    }
}

} // namespace
