// SPDX-License-Identifier: GPL-2.0-or-later
// A hive that its user may read but not write: the file or its folder has
// lost its write permission. The tool runs as an ordinary user, for whom
// those permissions hold (when the tests run as root, as the user nobody).
#include "tests/support/RunProgram.h"
#include "tests/tools/RegToolFixture.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Checks that a hive which cannot be written is still readable, that changes to it fail with one
// clear line, and that nothing is left behind to block later writes. The tests let the tool create
// the hive as its user, take away write permission from the file or the folder, and then run the
// same set of checks. Since permission bits do not hold root back, a run as root hands the folder
// to another user and starts the tool under that identity.
constexpr uid_t NobodyId = 65534;
constexpr char ChangeIdentity[] = "/usr/bin/setpriv";

// The fixture for these tests. Under root the tool must be started through RunAsUser and not
// through Run, or the permissions under test would have no effect.
class ReadOnlyHiveTest : public RegToolTest {
protected:
    void SetUp() override {
        // A fatal failure in the base class only returns from its own SetUp, so it has to be
        // checked here before the folder is used.
        ASSERT_NO_FATAL_FAILURE(RegToolTest::SetUp());
        if (geteuid() == 0) {
            // The user needs to own the folder to create the hive and SQLite's files in it.
            ASSERT_EQ(chown(FDirectory.c_str(), NobodyId, NobodyId), 0);
        }
    }
    void TearDown() override {
        // Entries cannot be removed from a folder without write permission, so the mode is put
        // back before the base class takes over.
        std::filesystem::permissions(FDirectory, std::filesystem::perms::owner_all);
        RegToolTest::TearDown();
    }

    // The tool as an ordinary user runs it.
    ToolRun RunAsUser(const std::vector<std::string> &arguments) {
        if (geteuid() != 0)
            return Run(arguments);
        // The options for setpriv come first, then the program to start, then that program's own
        // arguments. Clearing the groups takes away rights that root's groups would still give.
        std::vector<std::string> words{"--reuid=65534", "--regid=65534", "--clear-groups",
                                       TUMBLEWICK_REG_PATH};
        words.insert(words.end(), arguments.begin(), arguments.end());
        const ProgramResult result = RunProgram(ChangeIdentity, words);
        // A tool that was ended by a signal has no exit code; -1 cannot be mistaken for one, as
        // real codes run from 0 to 255.
        return {WIFEXITED(result.status) ? WEXITSTATUS(result.status) : -1, result.out, result.err};
    }

    // Files beside the hive that SQLite made and that its user cannot write.
    std::vector<std::string> UnwritableJournals() {
        std::vector<std::string> found;
        for (const char *suffix : {"-wal", "-shm"}) {
            struct stat status {};
            const std::string journal = FHiveFile.string() + suffix;
            // SQLite gives these files the mode of the database, so ones made while the hive was
            // read-only would still block writing after its mode is back. A file that does not
            // exist is fine.
            if (::stat(journal.c_str(), &status) == 0 && (status.st_mode & S_IWUSR) == 0)
                found.push_back(journal);
        }
        return found;
    }

    // Expects the value v with the text 1 in Software\Mine. It can run under either kind of lost
    // permission, because the refused add and delete change nothing.
    void ExpectReadableNotWritable() {
        const ToolRun query = RunAsUser({"query", "HKCU\\Software\\Mine"});
        EXPECT_EQ(query.exitCode, 0) << query.err;
        EXPECT_EQ(query.out, "HKEY_CURRENT_USER\\Software\\Mine\n    v    REG_SZ    1\n");
        const ToolRun add = RunAsUser({"add", "HKCU\\Software\\Mine", "/v", "w", "/d", "2"});
        ExpectOneLineFailure(add, FHiveFile.string() + " is read-only");
        const ToolRun remove = RunAsUser({"delete", "HKCU\\Software", "/f"});
        ExpectOneLineFailure(remove, FHiveFile.string() + " is read-only");
        EXPECT_EQ(UnwritableJournals(), std::vector<std::string>());
    }
};

TEST_F(ReadOnlyHiveTest, ReadOnlyFileIsReadAndWritableAgainOnceItsModeIsBack) {
    // The tool creates the hive itself, so the file belongs to the user whose permissions are
    // being tested.
    ASSERT_EQ(RunAsUser({"add", "HKCU\\Software\\Mine", "/v", "v", "/d", "1"}).exitCode, 0);
    std::filesystem::permissions(FHiveFile, std::filesystem::perms::owner_read);

    ExpectReadableNotWritable();

    std::filesystem::permissions(FHiveFile, std::filesystem::perms::owner_read |
                                                std::filesystem::perms::owner_write);
    // The same add that was refused before must now work, which it could not if read-only journals
    // had been left beside the hive.
    const ToolRun add = RunAsUser({"add", "HKCU\\Software\\Mine", "/v", "w", "/d", "2"});
    EXPECT_EQ(add.exitCode, 0) << add.err;
}

TEST_F(ReadOnlyHiveTest, HiveInAReadOnlyFolderIsRead) {
    ASSERT_EQ(RunAsUser({"add", "HKCU\\Software\\Mine", "/v", "v", "/d", "1"}).exitCode, 0);
    // The execute bit stays, since without it no file in the folder could be opened; without the
    // write bit SQLite cannot create files beside the hive.
    std::filesystem::permissions(FDirectory, std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_exec);

    ExpectReadableNotWritable();
}

TEST_F(ReadOnlyHiveTest, MissingHiveInAReadOnlyFolderReadsAsEmpty) {
    std::filesystem::permissions(FDirectory, std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_exec);

    const ToolRun query = RunAsUser({"query", "HKCU\\Software"});
    // The complaint is about the key and not about the hive: a missing file counts as an empty
    // registry when it is just read.
    ExpectOneLineFailure(query, "does not exist");
    const ToolRun add = RunAsUser({"add", "HKCU\\Software"});
    ExpectOneLineFailure(add, "cannot create " + FHiveFile.string());
    EXPECT_FALSE(std::filesystem::exists(FHiveFile));
}

} // namespace
