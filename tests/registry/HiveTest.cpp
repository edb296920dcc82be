// SPDX-License-Identifier: GPL-2.0-or-later
// The registry calls on a real hive file: names, types, sizes, errors and
// the denials that make the hive fail on purpose.
#include "platform/registry/Registry.h"
#include "tests/support/TempHive.h"

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

class HiveTest : public TempHive {
protected:
    // Uses EXPECT because ASSERT cannot leave a function that returns a value; after a failure the
    // test goes on with whatever handle it got. The caller closes the key.
    HKEY Create(const char *path, DWORD *disposition = nullptr) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &key, disposition),
                  ERROR_SUCCESS);
        return key;
    }
    // Hands back the bare error code, so that tests can expect failures as well as success.
    LONG Open(const char *path, HKEY &key) {
        return RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, &key);
    }
    // Counts the terminator in the size, as REG_SZ data should: "7" is stored as 2 bytes.
    LONG SetText(HKEY key, const char *name, const std::string &text) {
        return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(text.c_str()),
                              static_cast<DWORD>(text.size() + 1));
    }
    // Collects names until the first call that does not succeed, so another error ends the list
    // just as the end of the keys does.
    std::vector<std::string> SubKeys(HKEY key) {
        std::vector<std::string> names;
        char name[256];
        for (DWORD index = 0;; ++index) {
            // The call overwrites size with the length of the name, without its terminator, so the
            // full buffer size must be set again on each pass.
            DWORD size = sizeof name;
            if (RegEnumKeyExA(key, index, name, &size, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS)
                return names;
            names.emplace_back(name, size);
        }
    }
};

TEST_F(HiveTest, KeysAreFoundWithoutRegardToCaseAndKeepTheirCase) {
    DWORD disposition = 0;
    HKEY created = Create("Software\\Halvane\\Tumblewick!", &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    RegCloseKey(created);

    // The same path in other letters must lead to the existing key; the disposition tells the two
    // outcomes apart, as both calls succeed.
    HKEY again = Create("SOFTWARE\\halvane\\TUMBLEWICK!", &disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(again);

    HKEY software = nullptr;
    ASSERT_EQ(Open("software", software), ERROR_SUCCESS);
    // A single entry in its first spelling shows that the second call neither added a key nor
    // renamed the old one.
    EXPECT_EQ(SubKeys(software), std::vector<std::string>{"Halvane"});
    RegCloseKey(software);

    HKEY missing = nullptr;
    EXPECT_EQ(Open("Software\\Nobody", missing), ERROR_FILE_NOT_FOUND);
    // Two backslashes in a row leave an empty name between them. That is a malformed path, not a
    // missing key, and has its own error.
    EXPECT_EQ(Open("Software\\\\Halvane", missing), ERROR_BAD_PATHNAME);
}

TEST_F(HiveTest, ValuesKeepTypeAndBytesAndAreReplacedWhateverTheirType) {
    HKEY key = Create("Config");
    const BYTE five[] = {5, 0, 0, 0};
    ASSERT_EQ(RegSetValueExA(key, "Distance", 0, REG_DWORD, five, sizeof five), ERROR_SUCCESS);
    // No data at all is allowed: a null pointer with size 0 stores a value that exists and is
    // empty.
    ASSERT_EQ(RegSetValueExA(key, "Empty", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);

    DWORD type = 0;
    DWORD size = 0;
    // A null buffer asks only for type and size, so size may start at 0 without ERROR_MORE_DATA.
    ASSERT_EQ(RegQueryValueExA(key, "DISTANCE", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(size, 4u);
    ASSERT_EQ(RegQueryValueExA(key, "Empty", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(size, 0u);

    // Changes type and length at once, from 4 bytes of REG_DWORD to 2 bytes of REG_SZ, under a
    // name in other letters.
    ASSERT_EQ(SetText(key, "distance", "7"), ERROR_SUCCESS);
    BYTE small[1];
    size = sizeof small;
    // One byte is too little for "7" and its terminator, so the call fails but reports the 2 bytes
    // needed.
    EXPECT_EQ(RegQueryValueExA(key, "Distance", nullptr, &type, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 2u);
    BYTE data[8];
    size = sizeof data;
    ASSERT_EQ(RegQueryValueExA(key, "Distance", nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(data), size), std::string("7\0", 2));

    // The replaced value keeps its first name and its place.
    char name[32];
    DWORD nameSize = sizeof name;
    ASSERT_EQ(RegEnumValueA(key, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(std::string(name), "Distance");
    nameSize = sizeof name;
    // Distance and Empty hold places 0 and 1. Nothing at 2 proves that the replacement did not add
    // a third value.
    EXPECT_EQ(RegEnumValueA(key, 2, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);

    EXPECT_EQ(RegDeleteValueA(key, "EMPTY"), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(key, "Empty", nullptr, nullptr, nullptr, nullptr),
              ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(HiveTest, DeletingRefusesKeysWithSubkeysAndInvalidatesOpenHandles) {
    // This handle stays open on purpose, to outlive the key it stands for.
    HKEY leaf = Create("A\\B\\C");
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "A\\B"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "a\\b\\c"), ERROR_SUCCESS);
    // The handle is still valid after the deletion but its key is gone, so writing fails with an
    // error of its own. Closing works once and only then does the handle become invalid.
    EXPECT_EQ(SetText(leaf, "Name", "x"), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(leaf), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(leaf), ERROR_INVALID_HANDLE);
    // The very call refused above now succeeds, because C was the only subkey.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "A\\B"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "A\\B"), ERROR_FILE_NOT_FOUND);
}

TEST_F(HiveTest, InfoReportsCountsAndLongestNamesAndData) {
    HKEY key = Create("Parent\\Child");
    RegCloseKey(key);
    key = Create("Parent\\Longer child");
    // Five letters of name and 6 bytes of data, both longer than those of the parent's own value,
    // so counting a child's values would show in the maxima.
    ASSERT_EQ(SetText(key, "Value", "12345"), ERROR_SUCCESS);
    RegCloseKey(key);

    HKEY parent = nullptr;
    ASSERT_EQ(Open("Parent", parent), ERROR_SUCCESS);
    ASSERT_EQ(SetText(parent, "Name", "ab"), ERROR_SUCCESS);
    DWORD subKeys = 0, maxSubKey = 0, values = 0, maxName = 0, maxData = 0;
    ASSERT_EQ(RegQueryInfoKeyA(parent, nullptr, nullptr, nullptr, &subKeys, &maxSubKey, nullptr,
                               &values, &maxName, &maxData, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 2u);
    // Names are counted without a terminator, "Longer child" being 12, while data counts every
    // stored byte: "ab" makes 3.
    EXPECT_EQ(maxSubKey, 12u);
    EXPECT_EQ(values, 1u);
    EXPECT_EQ(maxName, 4u);
    EXPECT_EQ(maxData, 3u);
    EXPECT_EQ(SubKeys(parent), (std::vector<std::string>{"Child", "Longer child"}));
    RegCloseKey(parent);
}

TEST_F(HiveTest, HiveFileIsPrivateToItsUser) {
    RegCloseKey(Create("Software"));
    struct stat status {};
    ASSERT_EQ(stat(FHiveFile.c_str(), &status), 0);
    // The mask drops the file type bits. Exactly 0600 is wanted; a file made with the usual
    // defaults would be readable by others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(HiveTest, DenialsRefuseCreatingSettingAndFetchingOnly) {
    // The denials are written in other letters than some of the calls below, so they must match
    // without regard to case.
    Deny("Locked\\Inner", "", "create");
    Deny("Open", "Frozen", "set");
    Deny("open", "SECRET", "fetch");

    HKEY key = nullptr;
    // Locked itself is not denied, so the creation can get as far as Inner before it is refused;
    // the part already made has to be undone.
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "locked\\inner\\deeper", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_FALSE(KeyExists("Locked")) << "a refused creation leaves no part of the path";

    HKEY open = Create("Open");
    EXPECT_EQ(SetText(open, "Frozen", "1"), ERROR_ACCESS_DENIED);
    // A denied fetch does not stop the value from being set.
    ASSERT_EQ(SetText(open, "Secret", "hidden"), ERROR_SUCCESS);
    DWORD type = 0;
    DWORD size = 0;
    // Asking for type and size is still allowed, 7 bytes being "hidden" and its terminator. Only
    // the call that would hand over the data is refused.
    EXPECT_EQ(RegQueryValueExA(open, "Secret", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 7u);
    BYTE data[16];
    size = sizeof data;
    EXPECT_EQ(RegQueryValueExA(open, "Secret", nullptr, &type, data, &size), ERROR_ACCESS_DENIED);
    RegCloseKey(open);
}

TEST_F(HiveTest, EachProcessSeesTheHiveItsEnvironmentNames) {
    HKEY first = Create("First");
    const std::string other = (FDirectory / "other.sqlite3").string();
    // The variable is changed while a key is open: calls from the root must follow it at once, and
    // the open handle must not.
    setenv("TUMBLEWICK_REGISTRY", other.c_str(), 1);
    EXPECT_FALSE(KeyExists("First"));
    // A key opened before keeps working in its own hive.
    EXPECT_EQ(SetText(first, "Name", "kept"), ERROR_SUCCESS);
    RegCloseKey(first);
    // Back to the first hive, to see that the write through the old handle arrived there.
    setenv("TUMBLEWICK_REGISTRY", FHiveFile.c_str(), 1);
    EXPECT_EQ(Fetch("First", "Name"), (StoredValue{REG_SZ, std::string("kept\0", 5)}));
}

// Enumeration goes on from where the last call was, which must never show a
// hive older than the one each call finds.
TEST_F(HiveTest, EnumerationAnswersByTheHiveAsEachCallFindsIt) {
    // Values and subkeys get the same four names, so both kinds of enumeration can be put through
    // the same steps.
    HKEY key = Create("List");
    for (const char *name : {"a", "b", "c", "d"}) {
        ASSERT_EQ(SetText(key, name, name), ERROR_SUCCESS);
        RegCloseKey(Create((std::string("List\\") + name).c_str()));
    }
    // The name an enumeration call gives, or "(none)".
    const auto nameBy = [](auto call) {
        char name[8];
        DWORD size = sizeof name;
        return call(name, &size) == ERROR_SUCCESS ? std::string(name, size) : std::string("(none)");
    };
    const auto valueAt = [&](DWORD index) {
        return nameBy([&](char *name, DWORD *size) {
            return RegEnumValueA(key, index, name, size, nullptr, nullptr, nullptr, nullptr);
        });
    };
    const auto subKeyAt = [&](DWORD index) {
        return nameBy([&](char *name, DWORD *size) {
            return RegEnumKeyExA(key, index, name, size, nullptr, nullptr, nullptr, nullptr);
        });
    };

    EXPECT_EQ(valueAt(0), "a");
    EXPECT_EQ(valueAt(1), "b");
    // With a gone, the list is b, c, d and index 1 means c. Going on from the remembered place of
    // b would give a wrong answer.
    ASSERT_EQ(RegDeleteValueA(key, "a"), ERROR_SUCCESS);
    EXPECT_EQ(valueAt(1), "c");
    // This deletion goes past the registry calls, straight into the file, so no call of this
    // process could have noted it. What is left is b, d.
    ExecuteOnFile("DELETE FROM key_values WHERE name = 'c'");
    EXPECT_EQ(valueAt(1), "d");
    EXPECT_EQ(valueAt(2), "(none)");

    EXPECT_EQ(subKeyAt(0), "a");
    EXPECT_EQ(subKeyAt(1), "b");
    // The same two changes for subkeys: first through the API, then behind its back.
    ASSERT_EQ(RegDeleteKeyA(key, "a"), ERROR_SUCCESS);
    EXPECT_EQ(subKeyAt(1), "c");
    ExecuteOnFile("DELETE FROM keys WHERE name = 'c'");
    EXPECT_EQ(subKeyAt(1), "d");
    EXPECT_EQ(subKeyAt(2), "(none)");
    RegCloseKey(key);
}

} // namespace
