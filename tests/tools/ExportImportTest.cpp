// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/registry/Registry.h"
#include "tests/tools/RegToolFixture.h"

#include <cstdio>
#include <sstream>
#include <string>

using namespace std::string_literals;

namespace {

// Checks the text files that the tool exports and imports, in both directions. One test sends a
// tree with many kinds of data through export, delete and import and expects the same tree back;
// others compare the exported text with literal REGEDIT4 text or import text written by hand. The
// rest cover what must be refused: malformed files, an existing target without /y, and the hive
// itself as target. Trees are compared through the fixture, so the tool's own query plays no part
// in the verdict.
constexpr char TopKey[] = "Software\\Round Trip!";

// One value to store: key is the path below HKEY_CURRENT_USER, and an empty name stands for the
// unnamed value.
struct Entry {
    std::string key;
    std::string name;
    StoredValue value;
};

// Gives a repeatable pattern in which neighbours differ. As 7 and 256 share no factor, the first
// 256 bytes are all different: byte 36 is 252, and byte 37 wraps from 259 to 3. Lost, doubled or
// swapped bytes therefore show up in a comparison.
std::string Bytes(std::size_t count) {
    std::string data;
    for (std::size_t i = 0; i < count; ++i)
        data += static_cast<char>(i * 7 % 256);
    return data;
}

// Every kind of data the hive can hold, each of which has its own form in a file.
std::vector<Entry> RoundTripEntries() {
    const std::string top = TopKey;
    const std::string sub = top + "\\Sub Key!";
    // The brackets in the name test where a key line ends. The file holds "...\Deeper ]Still[]",
    // so a reader that stopped at the first ] would cut the name to "Deeper ".
    const std::string deep = sub + "\\Deeper ]Still[";
    return {
        {top, "plain", {REG_SZ, "hello\0"s}},
        {top, "", {REG_SZ, "unnamed\0"s}},
        {top, "empty text", {REG_SZ, "\0"s}},
        {top, "Quote \"and\" back\\slash", {REG_SZ, "C:\\dir\\\"x\"\\\0"s}},
        {top, "  spaced;=[x]@  ", {REG_SZ, "  @\"=;  \0"s}},
        {top, "no nul", {REG_SZ, "abc"}},
        {top, "no data", {REG_SZ, ""}},
        {top, "embedded nul", {REG_SZ, "a\0b\0"s}},
        {top, "two nuls", {REG_SZ, "ab\0\0"s}},
        {top, "line break", {REG_SZ, "one\r\ntwo\0"s}},
        {top, "expand", {REG_EXPAND_SZ, "%WINDIR%\\x\0"s}},
        {top, "binary", {REG_BINARY, "\x01\x02\xff"s}},
        {top, "empty binary", {REG_BINARY, ""}},
        {top, "long binary", {REG_BINARY, Bytes(300)}},
        {top, "dword", {REG_DWORD, "\x0a\0\0\0"s}},
        {top, "empty dword", {REG_DWORD, ""}},
        {top, "short dword", {REG_DWORD, "\x01\x02\x03"s}},
        {top, "long dword", {REG_DWORD, "\x01\x02\x03\x04\x05"s}},
        {top, "multi", {7, "a\0b\0\0"s}},
        {top, "none", {REG_NONE, ""}},
        {top, "odd type", {0x12345678, "\x7f"s}},
        {sub, "inner", {REG_DWORD, "\xff\xff\xff\xff"s}},
        {deep, "deep", {REG_SZ, "x\0"s}},
    };
}

TEST_F(RegToolTest, ExportedTreeImportsBackToTheSameKeysNamesTypesAndBytes) {
    KeyTree expected;
    // The expected tree is filled in the same order as the hive, because the values of a key are
    // compared as a sequence and their order counts.
    for (const Entry &entry : RoundTripEntries()) {
        Store(entry.key, entry.name, entry.value.type, entry.value.data);
        expected[entry.key].emplace_back(entry.name, entry.value);
    }
    CreateKey(std::string(TopKey) + "\\Empty Key");
    // Indexing alone inserts the key with no values, so a key that holds nothing must survive the
    // round trip too.
    expected[std::string(TopKey) + "\\Empty Key"];
    // Checks the starting point before the tool runs, so that a mismatch here points at storing or
    // reading back and not at export or import.
    ASSERT_EQ(Tree(TopKey), expected);
    const std::filesystem::path file = FDirectory / "round trip.reg";

    const ToolRun exported = Run({"export", "HKCU\\Software\\Round Trip!", file.string()});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    // The tree must be gone before the import; otherwise the old data would satisfy the final
    // comparison even if the import did nothing.
    ASSERT_EQ(Run({"delete", "HKCU\\Software\\Round Trip!", "/f"}).exitCode, 0);
    ASSERT_FALSE(KeyExists(TopKey));
    const ToolRun imported = Run({"import", file.string()});

    EXPECT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(imported.out + imported.err, "");
    EXPECT_EQ(Tree(TopKey), expected);
    // A second export must give the same bytes, which also shows that the import kept the order in
    // which export writes things.
    const std::filesystem::path again = FDirectory / "again.reg";
    ASSERT_EQ(Run({"export", "HKCU\\Software\\Round Trip!", again.string()}).exitCode, 0);
    EXPECT_EQ(ReadFile(again), ReadFile(file));
}

TEST_F(RegToolTest, ExportWritesEachKindOfDataInItsRegedit4Form) {
    const std::string key = "Software\\Form";
    // In memory the text ends in one backslash and a NUL. The file doubles the backslash, puts one
    // before each inner quote and leaves out the NUL.
    Store(key, "text", REG_SZ, "say \"hi\" to C:\\\0"s);
    StoreText(key, "", "unnamed");
    // The bytes are stored lowest first, so 0a 00 00 00 is the number 10 and is written with its
    // digits in reading order, as dword:0000000a.
    Store(key, "number", REG_DWORD, "\x0a\x00\x00\x00"s);
    Store(key, "bytes", REG_BINARY, "\x01\x02\xff"s);
    Store(key, "nothing", REG_BINARY, "");
    Store(key, "expand", REG_EXPAND_SZ, "%A%\0"s);
    // Quoted text stands for a string on one line with a single NUL at its end. This value lacks
    // the NUL, the next has one in the middle and the third holds a line break, so they are
    // written as raw bytes, hex(1), where 1 is the number of REG_SZ.
    Store(key, "bare", REG_SZ, "ab");
    Store(key, "cut", REG_SZ, "a\0b\0"s);
    Store(key, "lines", REG_SZ, "a\n\0"s);
    // With no bytes there is no number to write, so the value falls back to hex(4) with an empty
    // list, which keeps both its type and its zero length.
    Store(key, "short", REG_DWORD, "");
    Store(key, "list", 7, "a\0\0"s);
    // The type in the brackets is hexadecimal: 0x1b is written as hex(1b), not as hex(27).
    Store(key, "big", 0x1b, "\x01"s);
    // The subkeys are created in the reverse of the order in which the file must list them, so
    // output in order of creation would fail.
    CreateKey(key + "\\zeta");
    CreateKey(key + "\\Alpha");
    const std::filesystem::path file = FDirectory / "form.reg";

    // The path is given in another case than the stored one; the key lines in the file must still
    // show the stored spelling.
    const ToolRun run = Run({"export", "HKCU\\SOFTWARE\\form", file.string()});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFile(file), "REGEDIT4\n"
                              "\n"
                              "[HKEY_CURRENT_USER\\Software\\Form]\n"
                              "\"text\"=\"say \\\"hi\\\" to C:\\\\\"\n"
                              "@=\"unnamed\"\n"
                              "\"number\"=dword:0000000a\n"
                              "\"bytes\"=hex:01,02,ff\n"
                              "\"nothing\"=hex:\n"
                              "\"expand\"=hex(2):25,41,25,00\n"
                              "\"bare\"=hex(1):61,62\n"
                              "\"cut\"=hex(1):61,00,62,00\n"
                              "\"lines\"=hex(1):61,0a,00\n"
                              "\"short\"=hex(4):\n"
                              "\"list\"=hex(7):61,00,00\n"
                              "\"big\"=hex(1b):01\n"
                              "\n"
                              "[HKEY_CURRENT_USER\\Software\\Form\\Alpha]\n"
                              "\n"
                              "[HKEY_CURRENT_USER\\Software\\Form\\zeta]\n"
                              "\n");
}

TEST_F(RegToolTest, LongHexListsWrapWithinTheLineWidth) {
    const std::string data = Bytes(300);
    Store("Software\\Wide", "long", REG_BINARY, data);
    const std::filesystem::path file = FDirectory / "wide.reg";
    ASSERT_EQ(Run({"export", "HKCU\\Software\\Wide", file.string()}).exitCode, 0);

    std::istringstream text(ReadFile(file));
    std::string line;
    // Skips the header and the key line and stops with the first line of the value in line.
    while (std::getline(text, line) && !line.starts_with("\"long\"="))
        continue;
    std::vector<std::string> lines{line};
    // The backslash is tested before the next line is read, so the loop ends on the last line of
    // the value and does not take in what follows it.
    while (lines.back().ends_with('\\') && std::getline(text, line)) {
        EXPECT_TRUE(line.starts_with("  ")) << line;
        lines.push_back(line);
    }
    std::string joined;
    for (const std::string &part : lines) {
        EXPECT_LE(part.size(), 76u) << part;
        // Undoes the wrapping: indentation and closing backslash go, so "01,02,\" followed by "
        // 03" becomes "01,02,03".
        joined += part.substr(part.find_first_not_of(' '));
        if (joined.ends_with('\\'))
            joined.pop_back();
    }
    std::string expected = "\"long\"=hex:";
    for (std::size_t i = 0; i < data.size(); ++i) {
        // Room for two digits, a comma and the closing NUL.
        char pair[4];
        // The last byte gets no comma. The cast to unsigned char matters where char is signed:
        // without it the byte ff would be widened to a negative number and printed as ffffffff.
        std::snprintf(pair, sizeof pair, i + 1 < data.size() ? "%02x," : "%02x",
                      static_cast<unsigned char>(data[i]));
        expected += pair;
    }
    // Makes sure that wrapping took place at all. The list is 910 characters long (11 for the
    // start, 300 times 3, less the last comma), so at 76 a line it needs at least 12 lines.
    EXPECT_GT(lines.size(), 10u);
    EXPECT_EQ(joined, expected);
}

TEST_F(RegToolTest, ImportTakesCrlfCommentsIndentationAndContinuations) {
    // One value is named again in the file and the other is not, which shows that an import merges
    // into an existing key instead of replacing it.
    StoreText("Software\\Hand Made", "replaced", "text");
    StoreText("Software\\Hand Made", "untouched", "stays");
    const std::filesystem::path file = FDirectory / "hand made.reg";
    // Line ends change from CRLF to LF partway and the last line has none. The first key is opened
    // a second time after its child, under another spelling of the root, and must still be the
    // same key.
    WriteFile(file, "REGEDIT4\r\n"
                    "\r\n"
                    "; written by hand\r\n"
                    "[hkey_current_user\\Software\\Hand Made]\r\n"
                    "   \"indented\"=\"yes\"   \r\n"
                    "\r\n"
                    "\"wrapped\"=hex:01,02,\\\r\n"
                    "    03,\\\r\n"
                    "  04\r\n"
                    "\"dword\"=dword:A\r\n"
                    "\"upper\"=hex(7):6A,00\r\n"
                    "[HKCU\\Software\\Hand Made\\Child]\n"
                    "@=\"child default\"\n"
                    "[HKEY_CURRENT_USER\\Software\\Hand Made]\n"
                    "\"replaced\"=dword:00000001");

    const ToolRun run = Run({"import", file.string()});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The replaced value keeps its first place although its type changed from text to number; the
    // new values follow in the order of the file.
    EXPECT_EQ(Tree("Software\\Hand Made"),
              (KeyTree{{"Software\\Hand Made",
                        {{"replaced", {REG_DWORD, "\x01\0\0\0"s}},
                         {"untouched", {REG_SZ, "stays\0"s}},
                         {"indented", {REG_SZ, "yes\0"s}},
                         {"wrapped", {REG_BINARY, "\x01\x02\x03\x04"s}},
                         {"dword", {REG_DWORD, "\x0a\0\0\0"s}},
                         {"upper", {7, "\x6a\0"s}}}},
                       {"Software\\Hand Made\\Child", {{"", {REG_SZ, "child default\0"s}}}}}));
}

struct MalformedFile {
    std::string text;
    int badLine;
};

// A valid key and value come first, so that a file read in part would show.
const std::string GoodStart = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Good]\n\"v\"=\"1\"\n";

TEST_F(RegToolTest, MalformedImportFileIsRefusedWithItsLineAndChangesNothing) {
    const std::vector<MalformedFile> cases = {
        {"", 1},
        {"REGEDIT5\n\n", 1},
        {"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Good]\r\n", 1},
        {"REGEDIT4\n\n\"v\"=\"1\"\n", 3},
        {GoodStart + "[HKEY_LOCAL_MACHINE\\Software\\X]\n", 5},
        {GoodStart + "[HKEY_CURRENT_USER\\Software\\X\n", 5},
        {GoodStart + "[HKEY_CURRENT_USER\\Software\\\\X]\n", 5},
        {GoodStart + "[HKEY_CURRENT_USER\\Software\\a\0b]\n"s, 5},
        {GoodStart + "[-HKEY_CURRENT_USER\\Software\\Good]\n", 5},
        {GoodStart + "\"a\"=\"x\n", 5},
        {GoodStart + "\"a\"=\"x\\n\"\n", 5},
        {GoodStart + "\"a\"=\"x\"y\n", 5},
        {GoodStart + "\"a\" \"x\"\n", 5},
        {GoodStart + "a=\"x\"\n", 5},
        {GoodStart + "\"a\0b\"=\"x\"\n"s, 5},
        {GoodStart + "\"a\"=-\n", 5},
        {GoodStart + "\"a\"=qword:1\n", 5},
        {GoodStart + "\"a\"=dword:xyz\n", 5},
        {GoodStart + "\"a\"=dword:123456789\n", 5},
        {GoodStart + "\"a\"=dword:\n", 5},
        {GoodStart + "\"a\"=dword:-1\n", 5},
        {GoodStart + "\"a\"=hex:1,2\n", 5},
        {GoodStart + "\"a\"=hex:zz\n", 5},
        {GoodStart + "\"a\"=hex:01,\n", 5},
        {GoodStart + "\"a\"=hex:01,,02\n", 5},
        {GoodStart + "\"a\"=hex:01 02\n", 5},
        {GoodStart + "\"a\"=hex(g):00\n", 5},
        {GoodStart + "\"a\"=hex():00\n", 5},
        {GoodStart + "\"a\"=hex(7)00\n", 5},
        {GoodStart + "\"a\"=hex(100000000):00\n", 5},
        {GoodStart + "\"a\"=hex:01,\\\n  zz\n", 5},
        {GoodStart + "\"a\"=hex:01,\\", 5},
        {GoodStart + "\"ok\"=\"1\"\n\n; comment\n\"bad\"\n", 8},
    };
    StoreText("Software\\Existing", "v", "1");
    const KeyTree before = Tree("");
    const std::filesystem::path file = FDirectory / "bad.reg";
    for (const MalformedFile &malformed : cases) {
        SCOPED_TRACE(malformed.text);
        WriteFile(file, malformed.text);
        const ToolRun run = Run({"import", file.string()});
        ExpectOneLineFailure(run, "line " + std::to_string(malformed.badLine) + ":");
        // The valid first lines would create Software\Good, so an unchanged tree shows that no
        // part of a refused file stays in the hive.
        EXPECT_EQ(Tree(""), before);
    }
}

TEST_F(RegToolTest, ExportOntoAnExistingFileNeedsY) {
    StoreText("Software\\Mine", "v", "1");
    const std::filesystem::path file = FDirectory / "existing.reg";
    WriteFile(file, "keep me");

    ExpectOneLineFailure(Run({"export", "HKCU\\Software\\Mine", file.string()}), "/y");
    EXPECT_EQ(ReadFile(file), "keep me");

    // The switch is given in upper case on purpose: switches are recognised in any case.
    const ToolRun run = Run({"export", "HKCU\\Software\\Mine", file.string(), "/Y"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFile(file), "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Mine]\n\"v\"=\"1\"\n\n");
}

TEST_F(RegToolTest, ExportNeverWritesOntoTheHiveWhateverItsName) {
    StoreText("Software\\Mine", "v", "1");
    const std::filesystem::path link = FDirectory / "link.reg";
    std::filesystem::create_symlink(FHiveFile, link);
    // Like the link, this names the hive file by another path, so comparing the paths as text
    // would miss it.
    const std::filesystem::path spelledOtherwise = FDirectory / "." / FHiveFile.filename();
    const std::string before = ReadFile(FHiveFile);

    for (const std::filesystem::path &target : {FHiveFile, link, spelledOtherwise}) {
        SCOPED_TRACE(target);
        // With /y the overwrite check is out of the way, so the refusal has to come from
        // recognising the hive.
        ExpectOneLineFailure(Run({"export", "HKCU\\Software", target.string(), "/y"}),
                             "registry file itself");
    }
    EXPECT_EQ(ReadFile(FHiveFile), before);
    EXPECT_EQ(Fetch("Software\\Mine", "v"), (StoredValue{REG_SZ, "1\0"s}));
}

} // namespace
