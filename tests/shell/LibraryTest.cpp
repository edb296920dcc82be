// SPDX-License-Identifier: GPL-2.0-or-later
// The kernel's library calls: the system folder, loading by a Windows path,
// looking routines up and releasing.
#include "platform/kernel/Library.h"

#include "shell/SystemLibrary.h"
#include "tests/shell/SystemFolder.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

constexpr char SystemDirectory[] = "C:\\WINDOWS\\SYSTEM";
// The sizeof counts the terminating null, so 18 bytes of array give a length of 17.
constexpr UINT SystemDirectoryLength = sizeof SystemDirectory - 1;
// A character that does not occur in the path, so any byte written to a buffer filled with it
// shows.
constexpr char Untouched = '#';
constexpr UINT LargeBuffer = 260;

// One call with a claimed buffer size: the result is the path's length without the null when it
// fits, otherwise the size needed with the null.
struct BufferCase {
    UINT size;
    UINT result;
    bool written;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type.
void PrintTo(const BufferCase &row, std::ostream *out) {
    *out << "size " << row.size;
}

class SystemDirectoryTest : public ::testing::TestWithParam<BufferCase> {};

TEST_P(SystemDirectoryTest, FollowsTheBufferRules) {
    // The real buffer has 260 bytes in every case, so no row may claim more; a write despite a too
    // small size lands inside it and is caught below.
    std::string buffer(LargeBuffer, Untouched);
    EXPECT_EQ(GetSystemDirectoryA(buffer.data(), GetParam().size), GetParam().result);
    if (GetParam().written)
        EXPECT_STREQ(buffer.c_str(), SystemDirectory);
    else
        EXPECT_EQ(buffer, std::string(LargeBuffer, Untouched));
}

// The edge lies between 17 and 18: with 17 the null has no room, so the call returns 18 and writes
// nothing; with 18 it writes the path and returns 17.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SystemDirectoryTest,
    ::testing::Values(BufferCase{0, SystemDirectoryLength + 1, false},
                      BufferCase{SystemDirectoryLength, SystemDirectoryLength + 1, false},
                      BufferCase{SystemDirectoryLength + 1, SystemDirectoryLength, true},
                      BufferCase{LargeBuffer, SystemDirectoryLength, true}));

TEST(SystemDirectoryTest, AsksOnlyForTheSizeWithoutABuffer) {
    EXPECT_EQ(GetSystemDirectoryA(nullptr, 0), SystemDirectoryLength + 1);
}

struct JoinCase {
    const char *directory;
    const char *path;
};

void PrintTo(const JoinCase &row, std::ostream *out) {
    *out << '"' << row.directory << '"';
}

class SystemPathTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(SystemPathTest, JoinsWithOneBackslash) {
    EXPECT_EQ(JoinSystemPath(GetParam().directory, "PASSWORD.CPL"), GetParam().path);
}

// A plain folder gains a backslash, a drive root keeps the one it has, and an empty folder gives
// the bare file name without a leading backslash.
INSTANTIATE_TEST_SUITE_P(
    Folders, SystemPathTest,
    ::testing::Values(JoinCase{"C:\\WINDOWS\\SYSTEM", "C:\\WINDOWS\\SYSTEM\\PASSWORD.CPL"},
                      JoinCase{"C:\\", "C:\\PASSWORD.CPL"}, JoinCase{"", "PASSWORD.CPL"}));

TEST(SystemPathTest, UsesTheSystemFolder) {
    EXPECT_EQ(SystemLibraryPath("MPR.DLL"), "C:\\WINDOWS\\SYSTEM\\MPR.DLL");
}

using LibraryTest = SystemFolder;

TEST_F(LibraryTest, LoadsByWindowsPathWhateverTheFileName) {
    Place(FakeVerifier, "PASSWORD.CPL");
    // Letter case differs from the file's, as Windows paths may.
    const HMODULE module = LoadLibraryA("c:\\windows\\system\\password.cpl");
    ASSERT_NE(module, nullptr);
    EXPECT_NE(GetProcAddress(module, "VerifyScreenSavePwd"), nullptr);
    EXPECT_EQ(GetProcAddress(module, "PwdChangePasswordA"), nullptr);
    EXPECT_EQ(FreeLibrary(module), TRUE);
    // The parentheses keep the macro from splitting its argument at the comma inside the braces.
    EXPECT_EQ(Record(), (Lines{"verifier load", "verifier unload"}));
}

// Nothing is placed in the folder here, so the full path names no file.
TEST_F(LibraryTest, MissingOrUnnamedLibraryIsNull) {
    EXPECT_EQ(LoadLibraryA("C:\\WINDOWS\\SYSTEM\\PASSWORD.CPL"), nullptr);
    EXPECT_EQ(LoadLibraryA(""), nullptr);
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
}

TEST_F(LibraryTest, UnloadsWhenTheLastHandleIsReleased) {
    Place(FakeVerifier, "PASSWORD.CPL");
    const HMODULE first = LoadLibraryA("C:\\WINDOWS\\SYSTEM\\PASSWORD.CPL");
    const HMODULE second = LoadLibraryA("C:\\WINDOWS\\SYSTEM\\PASSWORD.CPL");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Each load gives its own handle, though the record below shows the library loaded just once.
    EXPECT_NE(first, second);
    EXPECT_EQ(FreeLibrary(first), TRUE);
    EXPECT_EQ(Record(), Lines{"verifier load"});
    EXPECT_NE(GetProcAddress(second, "VerifyScreenSavePwd"), nullptr);
    EXPECT_EQ(FreeLibrary(second), TRUE);
    EXPECT_EQ(Record(), (Lines{"verifier load", "verifier unload"}));
}

TEST_F(LibraryTest, HolderReleasesAtScopeExit) {
    Place(FakeEmpty, "MPR.DLL");
    {
        const TLibraryHolder library(LoadLibraryA("C:\\WINDOWS\\SYSTEM\\MPR.DLL"));
        ASSERT_NE(library, nullptr);
        EXPECT_EQ(Record(), Lines{"empty load"});
    }
    // Read after the inner block, because the holder's destructor releases the library at its
    // closing brace.
    EXPECT_EQ(Record(), (Lines{"empty load", "empty unload"}));
}

TEST_F(LibraryTest, ReleasedOrMadeUpHandleIsRefused) {
    Place(FakeVerifier, "PASSWORD.CPL");
    const HMODULE module = LoadLibraryA("C:\\WINDOWS\\SYSTEM\\PASSWORD.CPL");
    ASSERT_NE(module, nullptr);
    ASSERT_EQ(FreeLibrary(module), TRUE);
    EXPECT_EQ(GetProcAddress(module, "VerifyScreenSavePwd"), nullptr);
    EXPECT_EQ(FreeLibrary(module), FALSE);

    // The address of a live local is neither null nor a handle from a load, so a mere null check
    // would not refuse it.
    int notALibrary = 0;
    const auto madeUp = reinterpret_cast<HMODULE>(&notALibrary);
    EXPECT_EQ(GetProcAddress(madeUp, "VerifyScreenSavePwd"), nullptr);
    EXPECT_EQ(FreeLibrary(madeUp), FALSE);
    EXPECT_EQ(GetProcAddress(nullptr, "VerifyScreenSavePwd"), nullptr);
    EXPECT_EQ(FreeLibrary(nullptr), FALSE);
}

} // namespace
