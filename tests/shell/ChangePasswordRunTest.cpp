// SPDX-License-Identifier: GPL-2.0-or-later
// The change-password run of the real program: /a and a window.
#include "tests/shell/SystemFolder.h"
#include "tests/support/RunProgram.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// One run of the program: its arguments, the library to place and the exact lines that library
// must leave in the record. An empty record means that no recording library was loaded, as with
// "abc", where one is placed but never touched.
struct RunCase {
    const char *label;
    std::vector<const char *> words;
    // The library placed as MPR.DLL, if any.
    std::optional<std::filesystem::path> library;
    Lines record;
};

// In the negative case, -5 becomes 4294967296 - 5 = 4294967291.
const RunCase RunCases[] = {
    {"ChangesThroughTheLibrary",
     {"/a", "1234"},
     FakeChange,
     {"change load", "change PwdChangePasswordA SCRSAVE 1234 0 0", "change unload"}},
    // The window is passed on as its 32-bit pattern, without any test.
    {"NegativeWindow",
     {"/a", "-5"},
     FakeChange,
     {"change load", "change PwdChangePasswordA SCRSAVE 4294967291 0 0", "change unload"}},
    {"NoLibrary", {"/a", "1234"}, std::nullopt, {}},
    {"LibraryWithoutTheRoutine", {"/a", "1234"}, FakeEmpty, {"empty load", "empty unload"}},
    {"NoWindow", {"/a", "abc"}, FakeChange, {}},
};

// GoogleTest finds this by overload lookup and prints the label instead of the row's raw bytes.
void PrintTo(const RunCase &row, std::ostream *out) {
    *out << row.label;
}

class ChangePasswordRunTest : public SystemFolder, public ::testing::WithParamInterface<RunCase> {};

TEST_P(ChangePasswordRunTest, EndsSilentlyWithExitCodeZero) {
    // The library has to be in place before the program starts and looks for it.
    if (GetParam().library)
        Place(*GetParam().library, "MPR.DLL");

    const ProgramResult result =
        RunProgram(TUMBLEWICK_EXECUTABLE, {GetParam().words.begin(), GetParam().words.end()});

    // Fatal, since WEXITSTATUS means something only after a normal exit.
    ASSERT_TRUE(WIFEXITED(result.status)) << result.out << result.err;
    EXPECT_EQ(WEXITSTATUS(result.status), 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    // Compares order as well as content, so an unload before the call would fail.
    EXPECT_EQ(Record(), GetParam().record);
}

// Labels become part of the test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Runs, ChangePasswordRunTest, ::testing::ValuesIn(RunCases),
                         [](const auto &row) { return std::string(row.param.label); });

} // namespace
