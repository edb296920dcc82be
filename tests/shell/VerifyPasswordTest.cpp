// SPDX-License-Identifier: GPL-2.0-or-later
// The check before the saver closes, through the system's PASSWORD.CPL.
#include "shell/Password.h"
#include "tests/shell/SystemFolder.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Above the signed range, so that a handle narrowed or sign-extended on the
// way shows in the record.
constexpr HWND SaverWindow = 0x80000001;
// SaverWindow in unsigned decimal; read as a signed 32-bit number it would be -2147483647.
const std::string SaverWindowText = "2147483649";

// One row: the text handed to the fake verifier through the environment, and what VerifyPassword
// must then return. The label ends up in the test's name, so it must be unique and alphanumeric.
struct AnswerCase {
    const char *label;
    const char *answer;
    bool mayClose;
};

const AnswerCase AnswerCases[] = {
    {"Accepted", "1", true},
    {"Refused", "0", false},
    {"AnyNonZeroAccepts", "-2", true},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in AnswerCase's namespace;
// without it a failure would print the row as raw bytes.
void PrintTo(const AnswerCase &row, std::ostream *out) {
    *out << row.label;
}

class VerifierAnswerTest : public SystemFolder, public ::testing::WithParamInterface<AnswerCase> {
protected:
    void TearDown() override {
        // The environment belongs to the whole process, so an answer left set would reach later
        // tests.
        unsetenv("TUMBLEWICK_FAKE_ANSWER");
        SystemFolder::TearDown();
    }
};

TEST_P(VerifierAnswerTest, AsksWithTheWindowAndReleasesTheLibrary) {
    Place(FakeVerifier, "PASSWORD.CPL");
    StoreUsePassword(1);
    setenv("TUMBLEWICK_FAKE_ANSWER", GetParam().answer, 1);

    ASSERT_TRUE(PasswordRequired());
    EXPECT_EQ(VerifyPassword(SaverWindow), GetParam().mayClose);
    // Comparing the whole record checks order and number too: one load, one question with the
    // unsigned handle, one unload after it.
    EXPECT_EQ(Record(), (Lines{"verifier load", "verifier VerifyScreenSavePwd " + SaverWindowText,
                               "verifier unload"}));
}

INSTANTIATE_TEST_SUITE_P(Answers, VerifierAnswerTest, ::testing::ValuesIn(AnswerCases),
                         [](const auto &row) { return std::string(row.param.label); });

using VerifyPasswordTest = SystemFolder;

// Each call must add its own three lines, six in all. A library kept loaded between the calls
// would lack the first unload and the second load.
TEST_F(VerifyPasswordTest, LoadsAgainAtEveryCall) {
    Place(FakeVerifier, "PASSWORD.CPL");
    VerifyPassword(SaverWindow);
    VerifyPassword(SaverWindow);
    const Lines once{"verifier load", "verifier VerifyScreenSavePwd " + SaverWindowText,
                     "verifier unload"};
    Lines twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(Record(), twice);
}

TEST_F(VerifyPasswordTest, MissingLibraryLetsTheSaverClose) {
    EXPECT_TRUE(VerifyPassword(SaverWindow));
    EXPECT_TRUE(Record().empty());
}

TEST_F(VerifyPasswordTest, FileThatIsNoLibraryLetsTheSaverClose) {
    std::ofstream(FSystemFolder / "PASSWORD.CPL") << "not a shared object\n";
    EXPECT_TRUE(VerifyPassword(SaverWindow));
}

// The unload line shows that the library is let go even though there was nothing in it to call.
TEST_F(VerifyPasswordTest, LibraryWithoutTheRoutineIsReleasedAndLetsTheSaverClose) {
    Place(FakeEmpty, "PASSWORD.CPL");
    EXPECT_TRUE(VerifyPassword(SaverWindow));
    EXPECT_EQ(Record(), (Lines{"empty load", "empty unload"}));
}

// The result alone would not tell a library left alone from one that accepted; the empty record
// does.
TEST_F(VerifyPasswordTest, OtherLibraryOfTheSystemFolderIsNotAsked) {
    Place(FakeVerifier, "MPR.DLL");
    EXPECT_TRUE(VerifyPassword(SaverWindow));
    EXPECT_TRUE(Record().empty());
}

} // namespace
