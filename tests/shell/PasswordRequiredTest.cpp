// SPDX-License-Identifier: GPL-2.0-or-later
// Whether a password is required, read from the user's desktop settings.
#include "platform/registry/Registry.h"
#include "shell/Password.h"
#include "tests/shell/SystemFolder.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

using namespace std::string_literals;

namespace {

enum class Stored { NoKey, OtherValueOnly, Flag, NoDatabase };

struct FlagCase {
    const char *label;
    Stored stored;
    DWORD type;
    std::string data;
    bool denyFetch;
    bool required;
};

// Little-endian 32-bit integers as the hive keeps REG_DWORD data.
const std::string DwordZero = "\0\0\0\0"s;
const std::string DwordOne = "\1\0\0\0"s;
// Only the second byte set: a reader of one byte would see 0.
const std::string DwordHighByte = "\0\1\0\0"s;

const FlagCase FlagCases[] = {
    {"KeyMissing", Stored::NoKey, REG_NONE, "", false, false},
    {"ValueAbsent", Stored::OtherValueOnly, REG_NONE, "", false, false},
    {"DwordZero", Stored::Flag, REG_DWORD, DwordZero, false, false},
    {"DwordOne", Stored::Flag, REG_DWORD, DwordOne, false, true},
    {"DwordHighByte", Stored::Flag, REG_DWORD, DwordHighByte, false, true},
    {"TextOne", Stored::Flag, REG_SZ, "1\0"s, false, true},
    {"TextZero", Stored::Flag, REG_SZ, "0\0"s, false, true},
    {"BinaryZero", Stored::Flag, REG_BINARY, DwordZero, false, true},
    {"TwoByteDword", Stored::Flag, REG_DWORD, "\1\0"s, false, true},
    {"TwoByteDwordZero", Stored::Flag, REG_DWORD, "\0\0"s, false, true},
    {"EightByteDwordZero", Stored::Flag, REG_DWORD, DwordZero + DwordZero, false, true},
    {"EmptyDword", Stored::Flag, REG_DWORD, "", false, true},
    {"ZeroNotFetchable", Stored::Flag, REG_DWORD, DwordZero, true, true},
    // A hive that cannot be read says nothing about the flag.
    {"HiveNoDatabase", Stored::NoDatabase, REG_NONE, "", false, true},
};

void PrintTo(const FlagCase &row, std::ostream *out) {
    *out << row.label;
}

class PasswordFlagTest : public SystemFolder, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(PasswordFlagTest, DecidesWithoutLoadingALibrary) {
    const FlagCase &flagCase = GetParam();
    // A verifier in place would show in the record if the check loaded it.
    Place(FakeVerifier, "PASSWORD.CPL");
    if (flagCase.stored == Stored::OtherValueOnly)
        StoreText(DesktopKey, "Wallpaper", "(None)");
    if (flagCase.stored == Stored::Flag)
        Store(DesktopKey, UsePasswordValue, flagCase.type, flagCase.data);
    if (flagCase.denyFetch)
        Deny(DesktopKey, UsePasswordValue, "fetch");
    if (flagCase.stored == Stored::NoDatabase)
        Spoil();

    EXPECT_EQ(PasswordRequired(), flagCase.required);
    EXPECT_TRUE(Record().empty());
    // Opened, never created.
    EXPECT_EQ(KeyExists(DesktopKey),
              flagCase.stored == Stored::OtherValueOnly || flagCase.stored == Stored::Flag);
}

INSTANTIATE_TEST_SUITE_P(Flags, PasswordFlagTest, ::testing::ValuesIn(FlagCases),
                         [](const auto &row) { return std::string(row.param.label); });

using PasswordFlagChangeTest = SystemFolder;

TEST_F(PasswordFlagChangeTest, HiveLockedBeyondTheWaitRequiresIt) {
    StoreUsePassword(0);
    const auto lock = Lock();
    EXPECT_TRUE(PasswordRequired());
}

TEST_F(PasswordFlagChangeTest, IsReadAfreshAtEveryCall) {
    StoreUsePassword(0);
    EXPECT_FALSE(PasswordRequired());
    StoreUsePassword(1);
    EXPECT_TRUE(PasswordRequired());
    StoreUsePassword(0);
    EXPECT_FALSE(PasswordRequired());
}

} // namespace
