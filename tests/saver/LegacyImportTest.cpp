// SPDX-License-Identifier: GPL-2.0-or-later
// Importing the settings kept at the legacy location, which goes away after.
#include "platform/framework/Registry.h"
#include "saver/SettingsStore.h"
#include "tests/saver/SettingsPrinter.h"
#include "tests/support/TempHive.h"

namespace {

// Plants stored values in a temporary hive, lets ImportLegacySettings hand a callback the location
// to read them from, then looks at which keys are left. The result tells whether the legacy key
// existed, and the callback runs only in that case. The legacy tree is deleted after the callback,
// whether that returns or throws.
constexpr char Legacy[] = "Software\\Config";

// Reads the five values as the configuration dialog does.
SaverSettings ReadLikeTheDialog(SettingsLocation &location) {
    const SaverSettings defaults;
    SaverSettings read;
    read.Distance = location.ReadIntegerValue("Config", "Distance", defaults.Distance);
    read.Speed = location.ReadIntegerValue("Config", "Speed", defaults.Speed);
    read.EraseBkgd = location.ReadFlagValue("Config", "EraseBkgd", defaults.EraseBkgd);
    read.Trails = location.ReadFlagValue("Config", "Trails", defaults.Trails);
    read.FileName = location.ReadTextValue("Config", "FileName", defaults.FileName);
    return read;
}

using LegacyImportTest = TempHive;

TEST_F(LegacyImportTest, WithoutLegacyLocationNothingIsReadOrDeleted) {
    StoreText(ConfigKey, "Speed", "4");
    bool ran = false;
    EXPECT_FALSE(ImportLegacySettings([&](SettingsLocation &) { ran = true; }));
    EXPECT_FALSE(ran);
    // The current location must come through untouched when there is nothing to import.
    EXPECT_EQ(ReadSettings().Speed, 4);
}

TEST_F(LegacyImportTest, ReadsTheLegacyValuesThenDeletesTheWholeTree) {
    // Value names match in any letter case, so this is read as "Distance". Speed and EraseBkgd are
    // not stored and come back as their defaults, 10 and true.
    StoreText(Legacy, "DISTANCE", "7");
    StoreText(Legacy, "Trails", "1");
    StoreText(Legacy, "FileName", "C:\\OLD.BMP");
    // A key with subkeys has to be emptied from the bottom up, so the tree is given both depth and
    // a second branch.
    StoreText("Software\\Config\\Deeper\\Still deeper\\Deepest", "Value", "x");
    StoreText("Software\\Config\\Beside", "Value", "x");
    StoreText("Software\\Other", "Value", "kept");

    SaverSettings read;
    EXPECT_TRUE(ImportLegacySettings([&](SettingsLocation &l) { read = ReadLikeTheDialog(l); }));
    EXPECT_EQ(read, (SaverSettings{7, 10, true, true, "C:\\OLD.BMP"}));

    EXPECT_FALSE(KeyExists(Legacy));
    EXPECT_TRUE(KeyExists("Software\\Other"));
    EXPECT_FALSE(KeyExists(ConfigKey))
        << "the import itself writes nothing to the current location";
}

TEST_F(LegacyImportTest, AnEmptyLegacyLocationGivesTheDefaults) {
    CreateKey(Legacy);
    // Starts from values unlike the defaults, such as Speed 0 against 10, so the comparison fails
    // if the callback never fills them in.
    SaverSettings read{0, 0, true, false, "unread"};
    EXPECT_TRUE(ImportLegacySettings([&](SettingsLocation &l) { read = ReadLikeTheDialog(l); }));
    EXPECT_EQ(read, SaverSettings{});
    EXPECT_FALSE(KeyExists(Legacy));
}

TEST_F(LegacyImportTest, AFailingReadStillDeletesTheLegacyLocation) {
    StoreText(Legacy, "Distance", "5");
    // A binary value makes the integer read throw, where unreadable text would only give the
    // default.
    Store(Legacy, "Speed", REG_BINARY, "\x04");
    StoreText("Software\\Config\\Sub", "Value", "x");
    std::int32_t distance = 0;
    try {
        ImportLegacySettings([&](SettingsLocation &location) {
            distance = location.ReadIntegerValue("Config", "Distance", 3);
            location.ReadIntegerValue("Config", "Speed", 10);
            ADD_FAILURE() << "reading went on past Speed";
        });
        ADD_FAILURE() << "the failure did not reach the caller";
    } catch (const ERegistryException &error) {
        EXPECT_EQ(error.Message(), "Invalid data type for 'Speed'");
    }
    // Distance was read before the exception, so the failure came from the middle of the callback.
    EXPECT_EQ(distance, 5);
    EXPECT_FALSE(KeyExists(Legacy));
}

} // namespace
