// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/registry/Registry.h"
#include "tests/tools/RegToolFixture.h"

#include <string>

using namespace std::string_literals;

namespace {

// Runs the tool on faulty command lines, on a hive that refuses a write and on a database that is
// not a hive, and checks how it fails. A table pairs the arguments with a part of the expected
// message; one loop runs the whole table against a single snapshot of the hive, so a case that
// changes anything fails at once. The other two tests put the hive itself in a bad state before
// the tool starts, then look at the stored value or at the raw bytes of the file.
struct BadCommand {
    std::vector<std::string> arguments;
    std::string mentions; // a part of the message that says what is wrong
};

constexpr char Key[] = "HKCU\\Software\\Existing";
// No test here stores this key, so an add that created the key before it checked its type and data
// would show up as a new entry in the tree.
constexpr char FreshKey[] = "HKCU\\Software\\Fresh";

TEST_F(RegToolTest, BadCommandLineFailsWithOneLineAndChangesNothing) {
    const std::string missingFile = (FDirectory / "missing.reg").string();
    // The parent folder does not exist, so opening the file fails even for root, whom permission
    // bits would not stop.
    const std::string unwritable = (FDirectory / "no such folder" / "out.reg").string();
    const std::vector<BadCommand> cases = {
        {{}, "No operation"},
        {{"frobnicate", Key}, "frobnicate"},
        {{"query"}, "usage: tumblewick-reg query"},
        {{"query", Key, "extra"}, "usage: tumblewick-reg query"},
        {{"query", "HKCU\\Software\\Missing"}, "does not exist"},
        {{"query", "HKLM\\Software"}, "HKLM\\Software"},
        {{"query", "HKCUSoftware"}, "HKCUSoftware"},
        {{"query", "HKCU\\Software\\\\Existing"}, "empty"},
        // A line break in a name must not split the message.
        {{"query", "HKCU\\Software\\Bad\nName"}, "Bad Name does not exist"},
        {{"query", Key, "/v", "missing"}, "'missing' does not exist"},
        {{"query", Key, "/v"}, "/v needs an argument"},
        {{"query", Key, "/v", "a", "/v", "b"}, "/v is given twice"},
        {{"query", Key, "/t", "REG_SZ"}, "usage: tumblewick-reg query"},
        {{"add", FreshKey, "/v", "x", "/t", "REG_QWORD", "/d", "1"}, "REG_QWORD"},
        {{"add", FreshKey, "/v", "x", "/t", "REG_NONE"}, "REG_NONE"},
        {{"add", FreshKey, "/v", "x", "/t", "REG_DWORD", "/d", "abc"}, "'abc'"},
        {{"add", FreshKey, "/v", "x", "/t", "REG_DWORD", "/d", "0x100000000"}, "'0x100000000'"},
        {{"add", FreshKey, "/v", "x", "/t", "REG_DWORD", "/d", "4294967296"}, "'4294967296'"},
        {{"add", FreshKey, "/v", "x", "/t", "REG_DWORD", "/d", "-1"}, "'-1'"},
        {{"add", FreshKey, "/v", "x", "/t", "REG_DWORD", "/d", "0x"}, "'0x'"},
        {{"add", FreshKey, "/v", "x", "/t", "REG_DWORD", "/d", " 1"}, "' 1'"},
        {{"add", FreshKey, "/v", "x", "/t", "REG_DWORD"}, "REG_DWORD data ''"},
        {{"add", FreshKey, "/v", "x", "/t", "REG_BINARY", "/d", "zz"}, "'zz'"},
        {{"add", FreshKey, "/v", "x", "/t", "REG_BINARY", "/d", "123"}, "'123'"},
        {{"add", FreshKey, "/v", "x", "/t", "REG_BINARY", "/d", "01 02"}, "'01 02'"},
        {{"add", FreshKey, "/v", "x", "/t"}, "/t needs an argument"},
        {{"add", FreshKey, "/t", "REG_SZ", "/d", "x"}, "/t and /d need /v"},
        {{"add", FreshKey, "/v", "x", "/ve"}, "not both"},
        {{"add", FreshKey, "/v", "x", "/q"}, "usage: tumblewick-reg add"},
        {{"delete", Key}, "/f"},
        {{"delete", Key, "/v", "nothere", "/f"}, "'nothere' does not exist"},
        {{"delete", "HKCU\\Software\\Missing", "/f"}, "does not exist"},
        {{"delete", "HKCU", "/f"}, "root"},
        {{"delete", Key, "/t", "REG_SZ", "/f"}, "usage: tumblewick-reg delete"},
        {{"export", Key}, "usage: tumblewick-reg export"},
        {{"export", "HKCU\\Software\\Missing", missingFile}, "does not exist"},
        {{"export", Key, unwritable}, "Cannot write"},
        {{"import"}, "usage: tumblewick-reg import"},
        {{"import", missingFile}, "Cannot read"},
        {{"import", FDirectory.string()}, "Cannot read"},
    };
    // The key has to exist so that cases such as a missing value, or a delete without /f, get past
    // the key lookup to the fault they are about.
    StoreText("Software\\Existing", "v", "1");
    const KeyTree before = Tree("");
    for (const BadCommand &bad : cases) {
        std::string shown;
        for (const std::string &argument : bad.arguments)
            shown += " [" + argument + "]";
        // The brackets make blanks and empty arguments visible in a failure: the data " 1" is
        // shown as [ 1].
        SCOPED_TRACE(shown);
        ExpectOneLineFailure(Run(bad.arguments), bad.mentions);
        EXPECT_EQ(Tree(""), before);
    }
    // The path was the target for exporting a missing key, which must not leave a file behind, and
    // then the source of an import that has to find nothing there.
    EXPECT_FALSE(std::filesystem::exists(missingFile));
}

TEST_F(RegToolTest, HiveRefusalIsReportedOnOneLine) {
    StoreText("Software\\Locked", "v", "old");
    Deny("Software\\Locked", "v", "set");
    const std::filesystem::path file = FDirectory / "locked.reg";
    WriteFile(file, "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Locked]\n\"v\"=\"new\"\n");

    // A value of this name is already stored, so without /f the tool would stop at its own
    // overwrite check and the hive's refusal would not be reached.
    ExpectOneLineFailure(Run({"add", "HKCU\\Software\\Locked", "/v", "v", "/d", "new", "/f"}),
                         "access denied");
    ExpectOneLineFailure(Run({"import", file.string()}), "access denied");
    EXPECT_EQ(Fetch("Software\\Locked", "v"), (StoredValue{REG_SZ, "old\0"s}));
}

TEST_F(RegToolTest, ForeignDatabaseIsNamedAndLeftAsItIs) {
    // The table bears the name of one that a real hive has, so finding a table called keys is not
    // enough to take the file for a hive.
    ExecuteOnFile("CREATE TABLE keys(id INTEGER PRIMARY KEY, parent, name)");
    const std::string before = ReadFile(FHiveFile);

    const ToolRun run = Run({"add", "HKCU\\Software", "/v", "v", "/d", "1"});

    ExpectOneLineFailure(run, FHiveFile.string());
    EXPECT_NE(run.err.find("not a registry hive"), std::string::npos) << run.err;
    // Comparing the raw bytes also catches tables or settings that were added beside the foreign
    // table.
    EXPECT_EQ(ReadFile(FHiveFile), before);
}

} // namespace
