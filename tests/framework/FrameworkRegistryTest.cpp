// SPDX-License-Identifier: GPL-2.0-or-later
// The framework's registry classes: the current key, paths taken from it or
// from the root, and deleting whole trees.
#include "platform/framework/Registry.h"
#include "tests/support/TempHive.h"

namespace {

using FrameworkRegistryTest = TempHive;

TEST_F(FrameworkRegistryTest, PathsAreTakenBelowTheCurrentKeyOrFromTheRoot) {
    CreateKey("Software\\Tools");
    TRegistry registry;
    // A failed open leaves no current key, so the next path still starts at the root.
    EXPECT_FALSE(registry.OpenKey("Software\\Missing", false));
    EXPECT_EQ(registry.CurrentKey(), nullptr);
    ASSERT_TRUE(registry.OpenKey("Software", false));
    // Found below Software although it was created as "Tools": case does not matter. Without a
    // leading backslash "Software" would mean Software\Software, which does not exist; with one,
    // the path starts at the root.
    EXPECT_TRUE(registry.KeyExists("tools"));
    EXPECT_FALSE(registry.KeyExists("Software"));
    EXPECT_TRUE(registry.KeyExists("\\Software"));

    ASSERT_TRUE(registry.OpenKey("Tools\\New", true));
    EXPECT_TRUE(KeyExists("Software\\Tools\\New"));
    registry.CloseKey();
    // With the current key closed, a plain path is taken from the root again.
    EXPECT_TRUE(registry.KeyExists("Software"));
}

TEST_F(FrameworkRegistryTest, DeleteKeyRemovesTheWholeTreeAndNothingBeside) {
    // "Software\Configuration" begins with the text of the deleted path, so a delete that matched
    // by prefix instead of by whole key names would remove it too.
    for (const char *path : {"Software\\Config\\A\\B\\C", "Software\\Config\\A\\D",
                             "Software\\Config\\E", "Software\\Configuration"})
        StoreText(path, "Value", "1");
    StoreText("Software\\Config", "Value", "1");

    TRegistry registry;
    EXPECT_TRUE(registry.DeleteKey("Software\\Config"));
    EXPECT_FALSE(KeyExists("Software\\Config"));
    EXPECT_TRUE(KeyExists("Software\\Configuration"));
    EXPECT_FALSE(registry.DeleteKey("Software\\Config"));
}

TEST_F(FrameworkRegistryTest, ReadStringStopsAtTheFirstNulAndRefusesOtherTypes) {
    Store("Key", "Plain", REG_SZ, "no terminator");
    // The explicit length of 13 (8 + NUL + 4) keeps the tail in the stored data; a plain literal
    // would end at the NUL. The variable name must come back unexpanded.
    Store("Key", "Embedded", REG_EXPAND_SZ, std::string("%WINDIR%\0tail", 13));
    Store("Key", "Number", REG_DWORD, std::string("\5\0\0\0", 4));
    // Despite its numeric type, a value without data reads as empty text instead of raising.
    Store("Key", "NoData", REG_DWORD, "");

    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("Key", false));
    EXPECT_EQ(registry.ReadString("Plain"), "no terminator");
    EXPECT_EQ(registry.ReadString("embedded"), "%WINDIR%");
    EXPECT_EQ(registry.ReadString("NoData"), "");
    try {
        registry.ReadString("Number");
        ADD_FAILURE() << "a REG_DWORD read as text";
    } catch (const ERegistryException &error) {
        EXPECT_EQ(error.Message(), "Invalid data type for 'Number'");
    }
}

} // namespace
