// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/registry/Registry.h"
#include "tests/tools/RegToolFixture.h"
#include "version/Version.h"

#include <string>

using namespace std::string_literals;

namespace {

// Checks what query prints and what add and delete leave in the hive. Most tests prepare keys
// through the fixture, run the tool once or twice and then compare either its exact output or the
// stored type and bytes. Paths and names are often given in another case than the stored one,
// because lookups must ignore case while output keeps the stored spelling. The last test plants a
// very deep chain of keys directly in the database file to see that delete copes with it.
constexpr char QueryKey[] = "Software\\Query Me!";

TEST_F(RegToolTest, QueryListsValuesInStoredOrderThenSubkeysInStoredCase) {
    StoreText(QueryKey, "text", "first");
    StoreText(QueryKey, "", "unnamed");
    // Text is shown up to its first NUL, so of this value just "before" appears, while the next
    // value has no NUL and is shown whole.
    Store(QueryKey, "cut", REG_SZ, "before\0after\0"s);
    Store(QueryKey, "bare", REG_SZ, "no nul");
    Store(QueryKey, "path", REG_EXPAND_SZ, "%WINDIR%\\x\0"s);
    Store(QueryKey, "bytes", REG_BINARY, "\x00\xab\x10"s);
    Store(QueryKey, "nothing", REG_BINARY, "");
    // Four bytes, lowest first, are shown as the number 0x2a without leading zeros. The three
    // bytes of the next value do not make a DWORD, so they are shown as plain hex digits, 010203.
    Store(QueryKey, "number", REG_DWORD, "\x2a\x00\x00\x00"s);
    Store(QueryKey, "short", REG_DWORD, "\x01\x02\x03"s);
    // A type without a name in the tool's output is shown by its number, REG_TYPE(7), with its
    // data as hex.
    Store(QueryKey, "list", 7, "a\0\0"s);
    // Created in the reverse of the expected order, so that a listing in order of creation would
    // fail.
    CreateKey("Software\\Query Me!\\beta");
    CreateKey("Software\\Query Me!\\Alpha");

    const ToolRun run = Run({"query", "hkcu\\SOFTWARE\\query me!"});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "HKEY_CURRENT_USER\\Software\\Query Me!\n"
                       "    text    REG_SZ    first\n"
                       "    (Default)    REG_SZ    unnamed\n"
                       "    cut    REG_SZ    before\n"
                       "    bare    REG_SZ    no nul\n"
                       "    path    REG_EXPAND_SZ    %WINDIR%\\x\n"
                       "    bytes    REG_BINARY    00AB10\n"
                       "    nothing    REG_BINARY    \n"
                       "    number    REG_DWORD    0x2a\n"
                       "    short    REG_DWORD    010203\n"
                       "    list    REG_TYPE(7)    610000\n"
                       "HKEY_CURRENT_USER\\Software\\Query Me!\\Alpha\n"
                       "HKEY_CURRENT_USER\\Software\\Query Me!\\beta\n");
}

TEST_F(RegToolTest, QueryOfOneValueFindsItWithoutRegardToCase) {
    Store(QueryKey, "Number", REG_DWORD, "\xff\xff\xff\xff"s);
    // A second value in the key shows that each of the two queries prints the one it was asked for
    // and leaves out the other.
    StoreText(QueryKey, "", "unnamed");

    const ToolRun named = Run({"query", "HKEY_CURRENT_USER\\Software\\Query Me!", "/v", "NUMBER"});
    EXPECT_EQ(named.exitCode, 0) << named.err;
    EXPECT_EQ(named.out, "HKEY_CURRENT_USER\\Software\\Query Me!\n"
                         "    Number    REG_DWORD    0xffffffff\n");

    const ToolRun unnamed = Run({"query", "HKCU\\Software\\Query Me!", "/ve"});
    EXPECT_EQ(unnamed.exitCode, 0) << unnamed.err;
    EXPECT_EQ(unnamed.out, "HKEY_CURRENT_USER\\Software\\Query Me!\n"
                           "    (Default)    REG_SZ    unnamed\n");
}

// With no switches at all the tool gets a bare /v NAME, for which the table expects an empty
// REG_SZ holding just its NUL.
struct AddCase {
    std::vector<std::string> switches; // after KEY /v NAME
    StoredValue stored;
};

TEST_F(RegToolTest, AddStoresEachTypeAsWritten) {
    // The limit for a DWORD is on its value and not on the number of digits: 0X00000000FFFFFFFF
    // has sixteen digits but fits in 32 bits and is accepted. Hex data and the 0x prefix are taken
    // in either case.
    const std::vector<AddCase> cases = {
        {{"/d", "plain text"}, {REG_SZ, "plain text\0"s}},
        {{}, {REG_SZ, "\0"s}},
        {{"/t", "REG_SZ", "/d", "C:\\dir\\\"quoted\""}, {REG_SZ, "C:\\dir\\\"quoted\"\0"s}},
        {{"/t", "reg_expand_sz", "/d", "%WINDIR%\\a"}, {REG_EXPAND_SZ, "%WINDIR%\\a\0"s}},
        {{"/t", "REG_BINARY", "/d", "0102ff"}, {REG_BINARY, "\x01\x02\xff"s}},
        {{"/t", "REG_BINARY", "/d", "ABcd"}, {REG_BINARY, "\xab\xcd"s}},
        {{"/t", "REG_BINARY"}, {REG_BINARY, ""}},
        {{"/t", "REG_DWORD", "/d", "10"}, {REG_DWORD, "\x0a\x00\x00\x00"s}},
        {{"/t", "REG_DWORD", "/d", "0"}, {REG_DWORD, "\x00\x00\x00\x00"s}},
        {{"/t", "REG_DWORD", "/d", "4294967295"}, {REG_DWORD, "\xff\xff\xff\xff"s}},
        {{"/t", "REG_DWORD", "/d", "0x1F"}, {REG_DWORD, "\x1f\x00\x00\x00"s}},
        {{"/t", "REG_DWORD", "/d", "0X00000000FFFFFFFF"}, {REG_DWORD, "\xff\xff\xff\xff"s}},
        // Switches in any case; the word after /d is data even when it looks like a switch.
        {{"/T", "REG_SZ", "/D", "/f"}, {REG_SZ, "/f\0"s}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // A name of its own for each case, such as "value 0", keeps the cases from overwriting one
        // another, which would need /f.
        const std::string name = "value " + std::to_string(i);
        // The first case has to create both levels of this path; the later ones find the key
        // already there.
        std::vector<std::string> arguments{"add", "HKCU\\Software\\Added Key!\\Deeper", "/v", name};
        arguments.insert(arguments.end(), cases[i].switches.begin(), cases[i].switches.end());
        const ToolRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err;
        EXPECT_EQ(run.out, "") << name;
        EXPECT_EQ(Fetch("Software\\Added Key!\\Deeper", name), cases[i].stored) << name;
    }
}

TEST_F(RegToolTest, AddWithoutValueCreatesTheWholeKeyPathAndAcceptsAnExistingKey) {
    EXPECT_EQ(Run({"add", "HKCU\\Software\\New Key!\\Two Levels"}).exitCode, 0);
    EXPECT_TRUE(KeyExists("Software\\New Key!\\Two Levels"));
    // The tree is the key alone with an empty list, so adding a key must not give it an unnamed
    // value.
    EXPECT_EQ(Tree("Software\\New Key!\\Two Levels"),
              (KeyTree{{"Software\\New Key!\\Two Levels", {}}}));

    // The same key in another case and with a closing backslash: both are accepted, and the subkey
    // made above must survive.
    EXPECT_EQ(Run({"add", "hkey_current_user\\software\\new key!\\"}).exitCode, 0);
    EXPECT_TRUE(KeyExists("Software\\New Key!\\Two Levels"));
}

TEST_F(RegToolTest, AddUnnamedValueWithVe) {
    const ToolRun run = Run({"add", "HKCU\\Software\\App", "/ve", "/d", "default text"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Fetch("Software\\App", ""), (StoredValue{REG_SZ, "default text\0"s}));
}

TEST_F(RegToolTest, OverwritingAValueNeedsForce) {
    StoreText("Software\\App", "Existing", "old");

    // The name differs from the stored one in case alone, so the check for an existing value has
    // to ignore case or a second value would be added.
    const ToolRun refused = Run({"add", "HKCU\\Software\\App", "/v", "EXISTING", "/d", "new"});
    ExpectOneLineFailure(refused, "/f");
    EXPECT_EQ(Fetch("Software\\App", "Existing"), (StoredValue{REG_SZ, "old\0"s}));

    // Forcing replaces the type along with the data: the text becomes the four bytes of the number
    // 7.
    const ToolRun forced =
        Run({"add", "HKCU\\Software\\App", "/v", "existing", "/t", "REG_DWORD", "/d", "7", "/f"});
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_EQ(Fetch("Software\\App", "Existing"), (StoredValue{REG_DWORD, "\x07\x00\x00\x00"s}));
}

TEST_F(RegToolTest, DeleteRemovesOneValueOrAWholeTree) {
    StoreText("Software\\Doomed", "keep", "1");
    StoreText("Software\\Doomed", "drop", "2");
    // The value lies three levels down, so deleting the tree must reach below the direct subkeys.
    StoreText("Software\\Doomed\\A\\B\\C", "deep", "3");
    CreateKey("Software\\Doomed\\Other");
    StoreText("Software\\Kept", "stays", "4");

    const ToolRun value = Run({"delete", "HKCU\\Software\\Doomed", "/v", "DROP", "/f"});
    EXPECT_EQ(value.exitCode, 0) << value.err;
    EXPECT_FALSE(Fetch("Software\\Doomed", "drop"));
    EXPECT_TRUE(Fetch("Software\\Doomed", "keep"));

    const ToolRun tree = Run({"delete", "HKCU\\software\\DOOMED", "/f"});
    EXPECT_EQ(tree.exitCode, 0) << tree.err;
    EXPECT_FALSE(KeyExists("Software\\Doomed"));
    // The parent stays, without values, and so does the sibling key with its value; the deletion
    // must not spread upwards or sideways.
    EXPECT_EQ(Tree("Software"),
              (KeyTree{{"Software", {}}, {"Software\\Kept", {{"stays", {REG_SZ, "4\0"s}}}}}));
}

TEST_F(RegToolTest, VersionAndHelpPrintAndSucceed) {
    const ToolRun version = Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("tumblewick-reg ") + TumblewickVersion + "\n");
    EXPECT_EQ(version.err, "");

    const ToolRun help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // Just one part of the help is looked for, so the rest of its text can change without breaking
    // the test.
    EXPECT_NE(help.out.find("tumblewick-reg query KEY"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");
}

// A chain of depth keys named "k" below the top-level key name, written
// straight into the hive file: through the registry calls each key of so deep
// a path would be slow to create.
std::string ChainBelow(const std::string &name, int depth) {
    // The ids continue after the highest one in use. With 3 as the highest and a depth of 3, the
    // chain is 4, 5, 6: key 4 hangs below the named key, 5 below 4 and 6 below 5. LIMIT is what
    // ends the recursion. The named key must already exist directly below the key with id 1, or
    // the first link gets no parent.
    return "WITH RECURSIVE chain(id) AS (SELECT (SELECT max(id) FROM keys) + 1 UNION ALL "
           "SELECT id + 1 FROM chain LIMIT " +
           std::to_string(depth) +
           ") INSERT INTO keys(id, parent, name) SELECT id, CASE WHEN id = (SELECT min(id) "
           "FROM chain) THEN (SELECT id FROM keys WHERE parent = 1 AND name = '" +
           name + "') ELSE id - 1 END, 'k' FROM chain";
}

TEST_F(RegToolTest, DeleteRemovesATreeOneHundredThousandKeysDeep) {
    // A delete that called itself once for each level would need this many nested calls, enough to
    // exhaust an ordinary stack.
    constexpr int Depth = 100000;
    // Must come before the chain is written, which looks this key up by its name.
    CreateKey("Deep");
    StoreText("Kept", "stays", "1");
    ExecuteOnFile(ChainBelow("Deep", Depth));
    // Confirms that the chain really hangs below the key; otherwise deleting a single empty key
    // would pass the test.
    ASSERT_TRUE(KeyExists("Deep\\k\\k\\k"));

    // A hundred thousand keys are a hundred thousand deletions; under load
    // that may take a while.
    const ToolRun run = Run({"delete", "HKCU\\Deep", "/f"}, std::chrono::seconds(100));

    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The fixture's reading recurses: only a shallow tree is read back.
    ASSERT_FALSE(KeyExists("Deep"));
    EXPECT_EQ(Tree(""), (KeyTree{{"", {}}, {"Kept", {{"stays", {REG_SZ, "1\0"s}}}}}));
}

} // namespace
