// SPDX-License-Identifier: GPL-2.0-or-later
// Which of XScreenSaver's display programs are installed.
#include "platform/xscreensaver/InstalledPrograms.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;

namespace {

// Two installation prefixes of display programs, searched in their order.
class InstalledProgramsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tumblewick-programs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        FRoot = pattern;
        // Copied into a string because setenv below may invalidate the pointer that getenv
        // returned. FPrevious stays without a value when the variable was not set, which differs
        // from set but empty.
        if (const char *previous = std::getenv("XDG_DATA_DIRS"))
            FPrevious = previous;
        // The relative folder in the middle must neither yield programs nor end the search: the
        // tests still expect those of "second". The last argument, 1, replaces a value that is
        // already there.
        setenv("XDG_DATA_DIRS", (Data("first") + ":relative/share:" + Data("second")).c_str(), 1);
    }
    // The environment belongs to the whole process, so it is put back for the tests that follow,
    // and unset again if it was unset before.
    void TearDown() override {
        if (FPrevious)
            setenv("XDG_DATA_DIRS", FPrevious->c_str(), 1);
        else
            unsetenv("XDG_DATA_DIRS");
        fs::remove_all(FRoot);
    }

    // The folder as XDG_DATA_DIRS lists it. Programs lie outside it, in libexec or lib beside
    // share, under the same prefix.
    std::string Data(const std::string &prefix) const {
        return (FRoot / prefix / "share").string();
    }

    // Describes name with label in prefix, in the file file (name.xml unless
    // given).
    fs::path Describe(const std::string &prefix, const std::string &name, const std::string &label,
                      std::string file = {}) {
        const fs::path folder = fs::path(Data(prefix)) / "xscreensaver" / "config";
        fs::create_directories(folder);
        const fs::path path = folder / (file.empty() ? name + ".xml" : file);
        // Name and label go into the XML as they are, so they must not contain quotes, & or <.
        std::ofstream(path) << "<screensaver name=\"" << name << "\" _label=\"" << label << "\"/>";
        return path;
    }

    // Installs an executable file name in prefix's programs folder.
    fs::path Install(const std::string &prefix, const std::string &name,
                     const std::string &folder = "libexec/xscreensaver",
                     fs::perms permissions = fs::perms::owner_all) {
        const fs::path path = FRoot / prefix / folder / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "#!/bin/sh\n";
        // A file made by ofstream has no execute permission, so it is set explicitly; a test
        // passes owner_read to get a file that cannot be run.
        fs::permissions(path, permissions);
        return path;
    }

    // Keeps the order of the list, so comparing the names checks the sorting as well.
    static std::vector<std::string> Names(const std::vector<TInstalledDisplayProgram> &programs) {
        std::vector<std::string> names;
        for (const auto &program : programs)
            names.push_back(program.Description.Name);
        return names;
    }

    fs::path FRoot;
    std::optional<std::string> FPrevious;
};

TEST_F(InstalledProgramsTest, ListsTheDescribedProgramsThatAreInstalledBesideTheirDescription) {
    const fs::path squares = Describe("first", "squares", "Squares");
    const fs::path squaresProgram = Install("first", "squares");
    Describe("first", "absent", "Only described");
    Describe("first", "plain-file", "Not executable");
    Install("first", "plain-file", "libexec/xscreensaver", fs::perms::owner_read);
    // Covers three things at once: an ending in capitals, a file name that differs from the
    // program's name, and a program in lib instead of libexec. The program is looked up as
    // "older", the name inside the description.
    Describe("second", "older", "In lib", "Older.XML");
    Install("second", "older", "lib/xscreensaver");
    // Described and executable like the others, yet it must not be listed.
    Describe("second", "tumblewick-hack", "Tumblewick!");
    Install("second", "tumblewick-hack");
    // Not XML; it must be passed over without spoiling the rest of the folder.
    std::ofstream(fs::path(Data("second")) / "xscreensaver" / "config" / "broken.xml") << "<";

    const auto programs = InstalledDisplayPrograms();
    // "older" comes first although its prefix is searched second, so the list does not follow the
    // order of the folders. The assertion also protects the indexing below.
    ASSERT_EQ(Names(programs), (std::vector<std::string>{"older", "squares"}));
    EXPECT_EQ(programs[1].DescriptionPath, squares.string());
    EXPECT_EQ(programs[1].ProgramPath, squaresProgram.string());
    EXPECT_EQ(programs[1].Description.Label, "Squares");
    EXPECT_EQ(programs[0].ProgramPath, (FRoot / "second/lib/xscreensaver/older").string());
}

TEST_F(InstalledProgramsTest, ANameInTwoFoldersComesFromTheFirstThatInstallsIt) {
    Describe("first", "squares", "First squares");
    Install("first", "squares");
    Describe("second", "squares", "Second squares");
    Install("second", "squares");
    // A description alone does not claim the name: "first" has no program for waves, so the
    // description and program of "second" are used.
    Describe("first", "waves", "Described first");
    const fs::path waves = Describe("second", "waves", "Installed second");
    Install("second", "waves");

    const auto programs = InstalledDisplayPrograms();
    ASSERT_EQ(programs.size(), 2u);
    EXPECT_EQ(programs[0].Description.Label, "First squares");
    EXPECT_EQ(programs[1].Description.Label, "Installed second");
    EXPECT_EQ(programs[1].DescriptionPath, waves.string());
}

TEST_F(InstalledProgramsTest, FindsOnlyTheDescriptionsOfInstalledPrograms) {
    const fs::path squares = Describe("first", "squares", "Squares");
    Install("first", "squares");
    // Complete in its own prefix, but hidden by the squares of "first", so its path must not be
    // found.
    const fs::path shadowed = Describe("second", "squares", "Second squares");
    Install("second", "squares");
    const fs::path absent = Describe("first", "absent", "Absent");
    const fs::path elsewhere = FRoot / "elsewhere" / "squares.xml";
    fs::create_directories(elsewhere.parent_path());
    // The same contents as the description that is found; only its place, outside the searched
    // folders, differs.
    fs::copy_file(squares, elsewhere);

    const auto found = FindDisplayProgram(squares.string());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Description.Label, "Squares");
    // Names the same file by a detour through "..", so a plain comparison of the path strings
    // would miss it.
    const std::string roundabout =
        (FRoot / "first/share/xscreensaver/../xscreensaver/config/squares.xml").string();
    EXPECT_TRUE(FindDisplayProgram(roundabout));
    // The last path is a program without a description; Install creates it while the list is being
    // built.
    for (const fs::path &path : {shadowed, absent, elsewhere, fs::path(Install("first", "x.sh"))})
        EXPECT_FALSE(FindDisplayProgram(path.string())) << path;
}

TEST(DescriptionPathTest, IsTheXmlEndingInAnyCase) {
    EXPECT_TRUE(IsDescriptionPath("/usr/share/xscreensaver/config/deco.xml"));
    EXPECT_TRUE(IsDescriptionPath("/opt/DECO.XML"));
    EXPECT_FALSE(IsDescriptionPath("C:\\WINDOWS\\SYSTEM\\TUMBLEWICK.SCR"));
    // The ending needs its dot; the bare word is not enough.
    EXPECT_FALSE(IsDescriptionPath("xml"));
}

} // namespace
