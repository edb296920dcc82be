// SPDX-License-Identifier: GPL-2.0-or-later
// Reading and writing the whole set of settings: defaults, layout, encodings
// and where a failure of the hive stops an operation.
#include "platform/framework/Registry.h"
#include "saver/SettingsStore.h"
#include "tests/saver/SettingsPrinter.h"
#include "tests/support/TempHive.h"

#include <vector>

namespace {

// Fills a temporary hive with raw values or denied operations, runs ReadSettings or WriteSettings
// on it, and compares the settings, the stored bytes or the failure message. Reading is mostly
// driven by a table of cases, while writing and failures have tests of their own. Together they
// fix the order in which values are handled, because a failure leaves the later ones unread or
// unwritten.
constexpr char Location[] = "Software\\Halvane\\Tumblewick!";

// One raw registry value. The section is the whole key path, and the data is stored byte for byte,
// including a terminating NUL if there is to be one.
struct Stored {
    std::string section;
    std::string name;
    DWORD type;
    std::string data;
};

// Adds the NUL that a stored string normally ends with; cases about a missing NUL pass their bytes
// directly.
std::string Text(const std::string &text) { return text + '\0'; }

// Starts from the defaults, so a case names only the values that differ from them. The plain
// function pointer accepts lambdas without captures only.
SaverSettings With(void (*change)(SaverSettings &)) {
    SaverSettings settings;
    change(settings);
    return settings;
}

struct ReadCase {
    const char *what;
    std::vector<Stored> stored;
    SaverSettings expected;
};

// Unreadable text is no error: "10 " and "yes" leave the default in place. Numbers are not
// clamped, so Speed 25 stays 25. Text ends at its first NUL, so the three bytes 5, NUL, 9 read as
// 5. A REG_DWORD without data also gives the default, whereas one with four bytes makes the read
// fail, as a later test shows.
const ReadCase ReadCases[] = {
    {"nothing stored", {}, SaverSettings{}},
    {"only Speed", {{ConfigKey, "Speed", REG_SZ, Text("4")}},
     With([](SaverSettings &s) { s.Speed = 4; })},
    {"values outside the dialog's range",
     {{ConfigKey, "Speed", REG_SZ, Text("25")}, {ConfigKey, "Distance", REG_SZ, Text("0")}},
     With([](SaverSettings &s) { s.Speed = 25, s.Distance = 0; })},
    {"hexadecimal with 0x", {{ConfigKey, "Distance", REG_SZ, Text("0x0A")}},
     With([](SaverSettings &s) { s.Distance = 10; })},
    {"hexadecimal with $", {{ConfigKey, "Distance", REG_SZ, Text("$A")}},
     With([](SaverSettings &s) { s.Distance = 10; })},
    {"trailing space", {{ConfigKey, "Distance", REG_SZ, Text("10 ")}}, SaverSettings{}},
    {"flags",
     {{ConfigKey, "Trails", REG_SZ, Text("2")}, {ConfigKey, "EraseBkgd", REG_SZ, Text("0")}},
     With([](SaverSettings &s) { s.Trails = true, s.EraseBkgd = false; })},
    {"flags as words",
     {{ConfigKey, "Trails", REG_SZ, Text("yes")}, {ConfigKey, "EraseBkgd", REG_SZ, Text("no")}},
     SaverSettings{}},
    {"empty file name", {{ConfigKey, "FileName", REG_SZ, Text("")}},
     With([](SaverSettings &s) { s.FileName = ""; })},
    {"expandable file name, not expanded",
     {{ConfigKey, "FileName", REG_EXPAND_SZ, Text("%WINDIR%\\TILES.BMP")}},
     With([](SaverSettings &s) { s.FileName = "%WINDIR%\\TILES.BMP"; })},
    {"text without NUL, text with a NUL inside",
     {{ConfigKey, "FileName", REG_SZ, "D:\\A.BMP"},
      {ConfigKey, "Speed", REG_SZ, std::string("5\0" "9", 3)}},
     With([](SaverSettings &s) { s.FileName = "D:\\A.BMP", s.Speed = 5; })},
    {"a number with no data at all", {{ConfigKey, "Distance", REG_DWORD, ""}}, SaverSettings{}},
    {"names in other letter case",
     {{"SOFTWARE\\HALVANE\\TUMBLEWICK!\\CONFIG", "distance", REG_SZ, Text("9")}},
     With([](SaverSettings &s) { s.Distance = 9; })},
    {"values beside the section are not settings", {{Location, "Distance", REG_SZ, Text("9")}},
     SaverSettings{}},
};

void PrintTo(const ReadCase &c, std::ostream *out) { *out << c.what; }

class ReadSettingsTest : public TempHive, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadSettingsTest, ReadsWhatIsStored) {
    // A case without stored values leaves the hive empty, so every setting has to come from the
    // defaults.
    for (const Stored &value : GetParam().stored)
        Store(value.section, value.name, value.type, value.data);
    EXPECT_EQ(ReadSettings(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadSettingsTest, ::testing::ValuesIn(ReadCases));

using SettingsStoreTest = TempHive;

// Even a plain read leaves a trace in the hive: the location key is created, but its section is
// not.
TEST_F(SettingsStoreTest, ReadingCreatesTheLocationButNotTheSection) {
    ReadSettings();
    EXPECT_TRUE(KeyExists(Location));
    EXPECT_FALSE(KeyExists(ConfigKey));
}

TEST_F(SettingsStoreTest, WritingStoresTheTextsAsStringsReplacingOtherTypes) {
    // An earlier value of another type would make reading fail, so a write has to replace the type
    // along with the data.
    Store(ConfigKey, "Trails", REG_DWORD, std::string("\1\0\0\0", 4));
    WriteSettings({-12, 7, true, false, "D:\\PICS\\A.BMP"});
    EXPECT_EQ(Fetch(ConfigKey, "Distance"), (StoredValue{REG_SZ, Text("-12")}));
    EXPECT_EQ(Fetch(ConfigKey, "Speed"), (StoredValue{REG_SZ, Text("7")}));
    EXPECT_EQ(Fetch(ConfigKey, "Trails"), (StoredValue{REG_SZ, Text("1")}));
    EXPECT_EQ(Fetch(ConfigKey, "EraseBkgd"), (StoredValue{REG_SZ, Text("0")}));
    EXPECT_EQ(Fetch(ConfigKey, "FileName"), (StoredValue{REG_SZ, Text("D:\\PICS\\A.BMP")}));

    WriteSettings({3, 10, false, true, ""});
    // An empty name is stored as a single NUL and not left out, so reading it back gives an empty
    // name and not the default.
    EXPECT_EQ(Fetch(ConfigKey, "FileName"), (StoredValue{REG_SZ, Text("")}));
    EXPECT_EQ(ReadSettings(), (SaverSettings{3, 10, false, true, ""}));
}

// Turns a registry failure into its message, so that a test can compare it in one line. Exceptions
// of other types pass through and fail the test.
std::string FailureOf(void (*operation)()) {
    try {
        operation();
    } catch (const ERegistryException &error) {
        return error.Message();
    }
    return "no failure";
}

TEST_F(SettingsStoreTest, AReadFailsAtTheFirstUnreadableValueInItsOrder) {
    // Two values are unreadable at once, and the message shows which is read first. With Distance
    // repaired, the failure moves to Trails while FileName is still binary, so FileName comes
    // after both.
    Store(ConfigKey, "FileName", REG_BINARY, "\1");
    Store(ConfigKey, "Distance", REG_DWORD, std::string("\5\0\0\0", 4));
    EXPECT_EQ(FailureOf([] { ReadSettings(); }), "Invalid data type for 'Distance'");

    StoreText(ConfigKey, "Distance", "5");
    StoreText(ConfigKey, "Trails", "1");
    // The denial matches in any letter case, while the message keeps the spelling the reader asked
    // for.
    Deny(ConfigKey, "trails", "fetch");
    EXPECT_EQ(FailureOf([] { ReadSettings(); }), "Failed to get data for 'Trails'");
}

TEST_F(SettingsStoreTest, AWriteThatCannotCreateTheSectionStoresNothing) {
    // The location above the section can still be created, so it exists afterwards although no
    // value was stored.
    Deny(ConfigKey, "", "create");
    EXPECT_EQ(FailureOf([] { WriteSettings({}); }), "Failed to create key Config");
    EXPECT_TRUE(KeyExists(Location));
    EXPECT_FALSE(KeyExists(ConfigKey));
}

TEST_F(SettingsStoreTest, AWriteStopsAtTheValueThatCannotBeSet) {
    // All five old values differ from the new ones, so the final read shows exactly which were
    // replaced.
    WriteSettings({1, 2, false, false, "old"});
    Deny(ConfigKey, "Trails", "set");
    EXPECT_EQ(FailureOf([] { WriteSettings({8, 9, true, true, "new"}); }),
              "Failed to set data for 'Trails'");
    // Nothing is rolled back: Distance and Speed were already written as 8 and 9, while Trails and
    // the two values after it keep their old contents.
    EXPECT_EQ(ReadSettings(), (SaverSettings{8, 9, false, false, "old"}));
}

TEST_F(SettingsStoreTest, ALocationThatCannotBeCreatedReadsDefaultsAndRefusesWrites) {
    // Denies a parent key, so the path to the location cannot be built. Reading hides this behind
    // the defaults, but writing has to report it.
    Deny("Software\\Halvane", "", "create");
    EXPECT_EQ(ReadSettings(), SaverSettings{});
    EXPECT_EQ(FailureOf([] { WriteSettings({}); }), "Failed to create key Config");
    EXPECT_FALSE(KeyExists("Software\\Halvane"));
    EXPECT_FALSE(KeyExists("Config")) << "nothing may land below the root instead";
}

} // namespace
