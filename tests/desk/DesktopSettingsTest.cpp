// SPDX-License-Identifier: GPL-2.0-or-later
// The desktop's screen-saver settings in the hive, and the savers on drive C.
#include "desk/DesktopSettings.h"

#include "platform/framework/Registry.h"
#include "tests/support/TempHive.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// Checks how the screen-saver settings are read from and written to the hive, and how the savers
// that can be chosen are found, compared and started. The settings tests put raw values into a
// temporary hive, call the read or write function, then look at the stored types and bytes again.
// The saver tests build a throwaway drive C and two data folders on disk and point environment
// variables at them, so the variables have to be set before the list is asked for. The
// command-line tests need neither and compare finished strings.
constexpr char Desktop[] = "Control Panel\\desktop";

class DesktopSettingsTest : public TempHive {};

TEST_F(DesktopSettingsTest, NothingStoredGivesTheDefaultsAndWritesNothing) {
    EXPECT_EQ(ReadDesktopSettings(), DesktopSettings{});
    EXPECT_TRUE(DesktopSettings{}.ScreenSaveActive);
    EXPECT_EQ(DesktopSettings{}.ScreenSaveTimeOut, 900);
    EXPECT_EQ(DesktopSettings{}.ScreenSaver, "");
    EXPECT_FALSE(DesktopSettings{}.ScreenSaveUsePassword);
    // Reading must not create the key as a side effect.
    EXPECT_FALSE(KeyExists(Desktop));
}

TEST_F(DesktopSettingsTest, WritesTheFourValuesWithTheirTypes) {
    WriteDesktopSettings({false, 120, "C:\\WINDOWS\\SYSTEM\\TUMBLEWICK.SCR", true});
    // The s suffix keeps the embedded NUL, so the expected data is two bytes, the digit and its
    // terminator. A plain literal would stop at the NUL and compare one byte.
    EXPECT_EQ(Fetch(Desktop, "ScreenSaveActive"), (StoredValue{REG_SZ, "0\0"s}));
    EXPECT_EQ(Fetch(Desktop, "ScreenSaveTimeOut"), (StoredValue{REG_SZ, "120\0"s}));
    EXPECT_EQ(Fetch(Desktop, "SCRNSAVE.EXE"),
              (StoredValue{REG_SZ, "C:\\WINDOWS\\SYSTEM\\TUMBLEWICK.SCR\0"s}));
    // The password flag is the one value stored as a number: four bytes, lowest first, so 1 is 01
    // 00 00 00.
    EXPECT_EQ(Fetch(Desktop, "ScreenSaveUsePassword"), (StoredValue{REG_DWORD, "\1\0\0\0"s}));

    // Differs from the first write in all four fields, so a value left over from that write would
    // break the round trip.
    const DesktopSettings other{true, 60, "/opt/savers/other.scr", false};
    WriteDesktopSettings(other);
    EXPECT_EQ(ReadDesktopSettings(), other);
}

struct StoredCase {
    const char *label;
    const char *name;
    DWORD type;
    std::string data;
    DesktopSettings expected;
};

// Lets GoogleTest print a failing case by its label rather than as a dump of the struct's bytes.
std::ostream &operator<<(std::ostream &out, const StoredCase &c) {
    return out << c.label;
}

// Starts from the defaults and applies one change, so an expected result names just the field that
// differs. The parameter is a plain function pointer, so the lambdas passed in can't capture
// anything.
DesktopSettings With(void (*change)(DesktopSettings &)) {
    DesktopSettings settings;
    change(settings);
    return settings;
}

// An expected value of {} means the defaults: the stored value was either refused or equal to the
// default. Time-outs are decimal text, with 32767 taken and 0 and 32768 both giving 900. The
// password flag leans the other way: a full DWORD of zero is off, while the text "0" or a DWORD of
// two bytes counts as on.
const StoredCase StoredCases[] = {
    {"ActiveZero", "ScreenSaveActive", REG_SZ, "0\0"s,
     With([](DesktopSettings &s) { s.ScreenSaveActive = false; })},
    {"ActiveOne", "ScreenSaveActive", REG_SZ, "1\0"s, {}},
    {"ActiveOtherText", "ScreenSaveActive", REG_SZ, "yes\0"s, {}},
    {"ActiveAsDword", "ScreenSaveActive", REG_DWORD, "\0\0\0\0"s, {}},
    {"TimeOutSeconds", "ScreenSaveTimeOut", REG_SZ, "3\0"s,
     With([](DesktopSettings &s) { s.ScreenSaveTimeOut = 3; })},
    {"TimeOutLongest", "ScreenSaveTimeOut", REG_SZ, "32767\0"s,
     With([](DesktopSettings &s) { s.ScreenSaveTimeOut = 32767; })},
    {"TimeOutZero", "ScreenSaveTimeOut", REG_SZ, "0\0"s, {}},
    {"TimeOutTooLong", "ScreenSaveTimeOut", REG_SZ, "32768\0"s, {}},
    {"TimeOutNegative", "ScreenSaveTimeOut", REG_SZ, "-60\0"s, {}},
    {"TimeOutNotDecimal", "ScreenSaveTimeOut", REG_SZ, "$3C\0"s, {}},
    {"TimeOutTrailing", "ScreenSaveTimeOut", REG_SZ, "60s\0"s, {}},
    {"TimeOutEmpty", "ScreenSaveTimeOut", REG_SZ, "\0"s, {}},
    {"TimeOutAsDword", "ScreenSaveTimeOut", REG_DWORD, "\x3c\0\0\0"s, {}},
    {"SaverAsBinary", "SCRNSAVE.EXE", REG_BINARY, "C:\\X.SCR"s, {}},
    {"SaverWithoutNul", "SCRNSAVE.EXE", REG_SZ, "C:\\X.SCR"s,
     With([](DesktopSettings &s) { s.ScreenSaver = "C:\\X.SCR"; })},
    {"PasswordTwo", "ScreenSaveUsePassword", REG_DWORD, "\2\0\0\0"s,
     With([](DesktopSettings &s) { s.ScreenSaveUsePassword = true; })},
    {"PasswordZero", "ScreenSaveUsePassword", REG_DWORD, "\0\0\0\0"s, {}},
    {"PasswordAsText", "ScreenSaveUsePassword", REG_SZ, "0\0"s,
     With([](DesktopSettings &s) { s.ScreenSaveUsePassword = true; })},
    {"PasswordShortDword", "ScreenSaveUsePassword", REG_DWORD, "\0\0"s,
     With([](DesktopSettings &s) { s.ScreenSaveUsePassword = true; })},
};

// TempHive already brings in the GoogleTest base class, so just the parameter interface is added.
// TestWithParam would bring in a second one.
class StoredValueTest : public TempHive, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredValueTest, ReadsAsExpectedAndLeavesTheStoreAlone) {
    const StoredCase &c = GetParam();
    Store(Desktop, c.name, c.type, c.data);
    EXPECT_EQ(ReadDesktopSettings(), c.expected);
    // A value that was refused must stay as it was, with the same type and bytes, and not be
    // replaced by the default.
    EXPECT_EQ(Fetch(Desktop, c.name), (StoredValue{c.type, c.data}));
}

// The label becomes part of the test's name, so each must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Values, StoredValueTest, ::testing::ValuesIn(StoredCases),
                         [](const auto &param) { return std::string(param.param.label); });

TEST_F(DesktopSettingsTest, AnUnreadableValueGivesItsDefault) {
    StoreText(Desktop, "ScreenSaveTimeOut", "60");
    StoreText(Desktop, "SCRNSAVE.EXE", "C:\\X.SCR");
    // The denial covers one value, so the saver read beside it shows that a failed fetch doesn't
    // abandon the rest.
    Deny(Desktop, "ScreenSaveTimeOut", "fetch");
    const DesktopSettings read = ReadDesktopSettings();
    EXPECT_EQ(read.ScreenSaveTimeOut, 900);
    EXPECT_EQ(read.ScreenSaver, "C:\\X.SCR");
}

TEST_F(DesktopSettingsTest, FailedWritesRaiseAndKeepWhatWasWrittenBefore) {
    CreateKey(Desktop);
    Deny(Desktop, "ScreenSaveTimeOut", "set");
    EXPECT_THROW(WriteDesktopSettings({false, 60, "C:\\X.SCR", true}), ERegistryException);
    // Pins the order of the writes: the saver's path goes in before the time-out, the password
    // flag after it. The failure stops the writing there and nothing is rolled back.
    EXPECT_EQ(Fetch(Desktop, "SCRNSAVE.EXE"), (StoredValue{REG_SZ, "C:\\X.SCR\0"s}));
    EXPECT_FALSE(Fetch(Desktop, "ScreenSaveUsePassword"));
}

TEST_F(DesktopSettingsTest, AKeyThatCannotBeCreatedRaises) {
    Deny(Desktop, "", "create");
    EXPECT_THROW(WriteDesktopSettings({}), ERegistryException);
}

// A drive C of its own, with files placed in its folders, and two
// installation prefixes of display programs ("first" and "second", searched
// in that order), empty unless a test describes and installs programs there.
class SaverListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // folders.
        FRoot = fs::temp_directory_path() /
                ("drive-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        FDrive = FRoot / "drive_c";
        fs::create_directories(FDrive / "WINDOWS" / "SYSTEM");
        setenv("TUMBLEWICK_DRIVE_C", FDrive.c_str(), 1);
        // Kept as an optional, so that TearDown can tell a variable that was unset from one that
        // was set but empty.
        if (const char *previous = std::getenv("XDG_DATA_DIRS"))
            FDataFolders = previous;
        setenv("XDG_DATA_DIRS", (Data("first") + ":" + Data("second")).c_str(), 1);
    }
    void TearDown() override {
        unsetenv("TUMBLEWICK_DRIVE_C");
        if (FDataFolders)
            setenv("XDG_DATA_DIRS", FDataFolders->c_str(), 1);
        else
            unsetenv("XDG_DATA_DIRS");
        fs::remove_all(FRoot);
    }
    // The file gets no execute permission, so the tests that expect it in the list also show that
    // a .scr file is listed without one.
    void Place(const fs::path &relative) {
        fs::create_directories((FDrive / relative).parent_path());
        std::ofstream(FDrive / relative) << "#!/bin/sh\n";
    }
    std::string Data(const std::string &prefix) const {
        return (FRoot / prefix / "share").string();
    }
    // Describes the display program name with label in prefix; its path.
    std::string Describe(const std::string &prefix, const std::string &name,
                         const std::string &label) {
        const fs::path folder = fs::path(Data(prefix)) / "xscreensaver" / "config";
        fs::create_directories(folder);
        std::ofstream(folder / (name + ".xml"))
            << "<screensaver name=\"" << name << "\" _label=\"" << label << "\"/>\n";
        return (folder / (name + ".xml")).string();
    }
    // Installs the display program name in prefix, as an executable file.
    void Install(const std::string &prefix, const std::string &name) {
        // The programs' folder is a sibling of the prefix's share folder: first/share in the
        // search path goes with first/libexec/xscreensaver.
        const fs::path program = FRoot / prefix / "libexec" / "xscreensaver" / name;
        fs::create_directories(program.parent_path());
        std::ofstream(program) << "#!/bin/sh\n";
        // The execute permission matters here: a new file from ofstream has none.
        fs::permissions(program, fs::perms::owner_all);
    }

    fs::path FRoot;
    fs::path FDrive;
    std::optional<std::string> FDataFolders;
};

TEST_F(SaverListTest, ListsScrFilesOfBothFoldersInAnyCaseByName) {
    Place("WINDOWS/SYSTEM/TUMBLEWICK.SCR");
    Place("WINDOWS/SYSTEM/mystify.scr");
    Place("WINDOWS/Aquarium.Scr");
    Place("WINDOWS/SYSTEM/notes.txt");
    Place("WINDOWS/SYSTEM/SCR");
    Place("WINDOWS/deeper/hidden.scr");
    fs::create_directory(FDrive / "WINDOWS" / "folder.scr");
    // The order ignores case. By plain byte values TUMBLEWICK would come before mystify, as
    // capitals sort before small letters.
    const std::vector<InstalledSaver> expected = {
        {"Aquarium", "C:\\WINDOWS\\Aquarium.Scr"},
        {"mystify", "C:\\WINDOWS\\SYSTEM\\mystify.scr"},
        {"TUMBLEWICK", "C:\\WINDOWS\\SYSTEM\\TUMBLEWICK.SCR"},
    };
    EXPECT_EQ(InstalledSavers(), expected);
}

TEST_F(SaverListTest, ANameInBothFoldersIsListedOnceFromTheSystemFolder) {
    Place("WINDOWS/SYSTEM/Stars.scr");
    Place("WINDOWS/STARS.SCR");
    // Names are compared without case, and the entry keeps the spelling of the file in SYSTEM.
    const std::vector<InstalledSaver> expected = {{"Stars", "C:\\WINDOWS\\SYSTEM\\Stars.scr"}};
    EXPECT_EQ(InstalledSavers(), expected);
}

TEST_F(SaverListTest, LinksToProgramsAreListedAndDanglingOnesAreNot) {
    Place("bin/program");
    fs::create_symlink(FDrive / "bin" / "program", FDrive / "WINDOWS" / "SYSTEM" / "ONE.SCR");
    fs::create_symlink(FDrive / "bin" / "gone", FDrive / "WINDOWS" / "SYSTEM" / "TWO.SCR");
    const std::vector<InstalledSaver> expected = {{"ONE", "C:\\WINDOWS\\SYSTEM\\ONE.SCR"}};
    EXPECT_EQ(InstalledSavers(), expected);
}

TEST_F(SaverListTest, NoFoldersNoSavers) {
    fs::remove_all(FDrive / "WINDOWS");
    EXPECT_TRUE(InstalledSavers().empty());
}

TEST_F(SaverListTest, SameSaverMapsDriveCPathsAndKeepsLinksApart) {
    Place("WINDOWS/SYSTEM/TUMBLEWICK.SCR");
    fs::create_symlink(FDrive / "WINDOWS" / "SYSTEM" / "TUMBLEWICK.SCR",
                       FDrive / "WINDOWS" / "SYSTEM" / "OTHER.SCR");
    const std::string native = (FDrive / "WINDOWS" / "SYSTEM" / "TUMBLEWICK.SCR").string();
    EXPECT_TRUE(
        SameSaver("C:\\WINDOWS\\SYSTEM\\TUMBLEWICK.SCR", "c:\\windows\\system\\tumblewick.scr"));
    EXPECT_TRUE(SameSaver("C:\\WINDOWS\\SYSTEM\\TUMBLEWICK.SCR", native));
    // OTHER.SCR is a link to the very same file, yet counts as another saver: paths are compared,
    // not the files they lead to.
    EXPECT_FALSE(
        SameSaver("C:\\WINDOWS\\SYSTEM\\TUMBLEWICK.SCR", "C:\\WINDOWS\\SYSTEM\\OTHER.SCR"));
    EXPECT_FALSE(SameSaver("C:\\WINDOWS\\SYSTEM\\TUMBLEWICK.SCR", "C:\\WINDOWS\\TUMBLEWICK.SCR"));
    EXPECT_FALSE(SameSaver("", ""));
}

TEST_F(SaverListTest, InstalledDisplayProgramsAreListedByLabelBesideTheScrSavers) {
    Place("WINDOWS/SYSTEM/TUMBLEWICK.SCR");
    Place("WINDOWS/mystify.scr");
    const std::string squares = Describe("first", "popsquares", "Pop Squares");
    Install("first", "popsquares");
    const std::string zebra = Describe("second", "zebra", "zebra stripes");
    Install("second", "zebra");
    // Described, but its program is not installed.
    Describe("first", "ghost", "Ghost");
    // Both kinds are merged into one order by label, not grouped by kind or folder. A display
    // program is identified by the path of its description, not of its program.
    const std::vector<InstalledSaver> expected = {
        {"mystify", "C:\\WINDOWS\\mystify.scr"},
        {"Pop Squares", squares},
        {"TUMBLEWICK", "C:\\WINDOWS\\SYSTEM\\TUMBLEWICK.SCR"},
        {"zebra stripes", zebra},
    };
    EXPECT_EQ(InstalledSavers(), expected);
}

TEST_F(SaverListTest, ANameListedTwiceIsListedOnce) {
    Place("WINDOWS/SYSTEM/Stars.scr");
    // A display program labelled as a saver of drive C is that saver.
    Describe("first", "stars", "STARS");
    Install("first", "stars");
    // The same program described in both prefixes: the first one's.
    const std::string deco = Describe("first", "deco", "Deco");
    Install("first", "deco");
    Describe("second", "deco", "Deco");
    Install("second", "deco");
    // STARS gives way to the drive C saver because the labels match without case. Of the two Deco
    // entries, the one from the prefix searched first stays.
    const std::vector<InstalledSaver> expected = {
        {"Deco", deco},
        {"Stars", "C:\\WINDOWS\\SYSTEM\\Stars.scr"},
    };
    EXPECT_EQ(InstalledSavers(), expected);
}

TEST_F(SaverListTest, SameSaverComparesDescriptionsByTheirPaths) {
    const std::string deco = Describe("first", "deco", "Deco");
    const std::string other = Describe("second", "deco", "Deco");
    // The extra "./" and "//" don't change where the path leads, so both spellings name one
    // description.
    EXPECT_TRUE(SameSaver(deco, Data("first") + "/xscreensaver/./config//deco.xml"));
    EXPECT_FALSE(SameSaver(deco, other));
}

TEST(SaverCommandLineTest, QuotesThePath) {
    // The quotes keep a path with spaces together as one word; the switches stay outside them.
    EXPECT_EQ(SaverCommandLine("C:\\Program Files\\A B.SCR", "/p 1234"),
              "\"C:\\Program Files\\A B.SCR\" /p 1234");
}

// The host lies beside the program that starts it: here, beside the tests.
TEST(SaverCommandLineTest, ADisplayProgramStartsThroughTheHostBesideTheProgram) {
    // canonical throws if the folder doesn't exist, and resolves links, so the expected path is
    // the real one.
    const std::string host = (fs::canonical(DESKTOP_TESTS_FOLDER) / "tumblewick-host").string();
    // The second path has a space and a capital extension, so it checks the quoting and that .XML
    // is recognised in either case.
    for (const char *description : {"/usr/share/xscreensaver/config/deco.xml", "/opt/A B/X.XML"}) {
        EXPECT_EQ(SaverCommandLine(description, "/s"),
                  "\"" + host + "\" \"" + description + "\" /s");
    }
}

} // namespace
