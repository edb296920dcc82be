// SPDX-License-Identifier: GPL-2.0-or-later
// Windows paths on drive C mapped onto a temporary drive folder.
#include "platform/kernel/Files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Exercises MapFileName and DriveCFolder against a real folder tree instead of a mock. SetUp
// builds a new folder before a fixture case runs and names it in TUMBLEWICK_DRIVE_C, and TearDown
// unsets the variable and deletes the folder, so no case sees another's files. Expected paths come
// from OnDrive, spelled as the entries are on disk. The last test stays outside the fixture
// because it needs the variable unset or empty.
class FileNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so it needs this writable string, and the
        // folder's name can be read from it only after the call.
        std::string pattern = (fs::temp_directory_path() / "tumblewick-drive-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        FDrive = pattern;
        fs::create_directories(FDrive / "WINDOWS");
        std::ofstream(FDrive / "WINDOWS" / "TILES.BMP") << "tiles";
        // These two names differ only in case, so the temporary folder must be on a case-sensitive
        // file system; elsewhere the second stream would overwrite the first file.
        std::ofstream(FDrive / "Pictures.bmp") << "exact";
        std::ofstream(FDrive / "PICTURES.BMP") << "upper";
        setenv("TUMBLEWICK_DRIVE_C", FDrive.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("TUMBLEWICK_DRIVE_C");
        fs::remove_all(FDrive);
    }
    std::string OnDrive(const std::string &relative) const { return (FDrive / relative).string(); }

    fs::path FDrive;
};

TEST_F(FileNameTest, DriveFolderComesFromTheVariable) {
    EXPECT_EQ(DriveCFolder(), FDrive.string());
}

TEST_F(FileNameTest, ExactNamesMap) {
    EXPECT_EQ(MapFileName("C:\\WINDOWS\\TILES.BMP"), OnDrive("WINDOWS/TILES.BMP"));
}

TEST_F(FileNameTest, OtherCaseFindsTheEntry) {
    EXPECT_EQ(MapFileName("c:\\windows\\tiles.bmp"), OnDrive("WINDOWS/TILES.BMP"));
    EXPECT_EQ(MapFileName("C:\\Windows\\Tiles.Bmp"), OnDrive("WINDOWS/TILES.BMP"));
}

TEST_F(FileNameTest, ExactNameWinsOverOtherCase) {
    EXPECT_EQ(MapFileName("C:\\Pictures.bmp"), OnDrive("Pictures.bmp"));
    EXPECT_EQ(MapFileName("C:\\PICTURES.BMP"), OnDrive("PICTURES.BMP"));
    // Of two entries that differ only in case, the first in sorted order.
    EXPECT_EQ(MapFileName("C:\\pictures.bmp"), OnDrive("PICTURES.BMP"));
}

TEST_F(FileNameTest, ForwardSlashesSeparateToo) {
    EXPECT_EQ(MapFileName("C:/windows/tiles.bmp"), OnDrive("WINDOWS/TILES.BMP"));
    EXPECT_EQ(MapFileName("C:\\windows/tiles.bmp"), OnDrive("WINDOWS/TILES.BMP"));
}

TEST_F(FileNameTest, MissingComponentStaysAsWritten) {
    // Matching goes level by level: "windows" becomes WINDOWS, "Missing" matches nothing, and the
    // rest is appended unchanged.
    EXPECT_EQ(MapFileName("C:\\windows\\Missing\\tiles.bmp"), OnDrive("WINDOWS/Missing/tiles.bmp"));
    // WINDOWS exists at the root but not below Nowhere, so the last word keeps its lower case.
    EXPECT_EQ(MapFileName("C:\\Nowhere\\windows"), OnDrive("Nowhere/windows"));
    EXPECT_EQ(MapFileName("C:\\windows\\none.bmp"), OnDrive("WINDOWS/none.bmp"));
}

TEST_F(FileNameTest, DotsAndDoubledSeparators) {
    EXPECT_EQ(MapFileName("C:\\windows\\\\.\\tiles.bmp"), OnDrive("WINDOWS/TILES.BMP"));
    EXPECT_EQ(MapFileName("C:\\windows\\..\\windows\\tiles.bmp"), OnDrive("WINDOWS/TILES.BMP"));
    // As on Windows, ".." at the root stays at the root.
    EXPECT_EQ(MapFileName("C:\\..\\..\\windows\\tiles.bmp"), OnDrive("WINDOWS/TILES.BMP"));
}

TEST_F(FileNameTest, RootIsTheDriveFolder) {
    EXPECT_EQ(MapFileName("C:\\"), FDrive.string());
}

TEST_F(FileNameTest, NativeAbsolutePathUnchanged) {
    EXPECT_EQ(MapFileName("/home/someone/Pictures/x.BMP"), "/home/someone/Pictures/x.BMP");
    // The folder holds WINDOWS/TILES.BMP, yet a path that is already native is not corrected to
    // that case.
    EXPECT_EQ(MapFileName(OnDrive("windows/tiles.bmp")), OnDrive("windows/tiles.bmp"));
}

TEST_F(FileNameTest, OtherPathsUnchanged) {
    EXPECT_EQ(MapFileName("D:\\WINDOWS\\TILES.BMP"), "D:\\WINDOWS\\TILES.BMP");
    EXPECT_EQ(MapFileName("WINDOWS\\TILES.BMP"), "WINDOWS\\TILES.BMP");
    // Without a separator after the colon the path is relative to the drive's current folder, so
    // it is not mapped.
    EXPECT_EQ(MapFileName("C:TILES.BMP"), "C:TILES.BMP");
    EXPECT_EQ(MapFileName("\\\\server\\share\\x.bmp"), "\\\\server\\share\\x.bmp");
    EXPECT_EQ(MapFileName(""), "");
}

// Without the variable (or with it empty): the build tree's folder beside
// the program when there is one, else the installed one. All in one case, as
// every case of this test's executable looks beside the same program.
TEST(DriveCFolder, BesideTheProgramOrInstalled) {
    unsetenv("TUMBLEWICK_DRIVE_C");
    const fs::path programFolder = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path buildCopy = programFolder / "drive_c";
    const std::string installed =
        (programFolder.parent_path() / "share/tumblewick/drive_c").string();
    // A folder left here would take precedence over the installed one and fail the next two
    // expectations.
    ASSERT_FALSE(fs::exists(buildCopy)) << buildCopy;
    EXPECT_EQ(DriveCFolder(), installed);
    setenv("TUMBLEWICK_DRIVE_C", "", 1);
    EXPECT_EQ(DriveCFolder(), installed);
    // The variable stays empty while the folder appears, so the changed answer comes from the
    // folder alone and must be looked up anew at this call.
    fs::create_directory(buildCopy);
    EXPECT_EQ(DriveCFolder(), buildCopy.string());
    // Removing the folder again lets the test be repeated, as it starts by requiring that none
    // exists.
    fs::remove(buildCopy);
    unsetenv("TUMBLEWICK_DRIVE_C");
}

} // namespace
