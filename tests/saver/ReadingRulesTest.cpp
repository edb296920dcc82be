// SPDX-License-Identifier: GPL-2.0-or-later
// The stored texts and what the integer and flag rules read from them.
#include "saver/SettingsStore.h"
#include "tests/support/TempHive.h"

namespace {

// Stores one text per row in the current location's section and reads it back by the integer, flag
// and text rules. A flag is true when the text reads as a nonzero integer, and text that is no
// valid integer gives the caller's default under both rules.
struct StoredText {
    std::string text;
    std::int32_t integer; // read with default 3
    bool flag;            // read with default false
};

// No row spells a real 3, so a 3 means the default was used. Hexadecimal fills all 32 bits and
// wraps to signed, so $FFFFFFFF gives -1, while decimal 2147483648 is out of range.
const StoredText StoredTexts[] = {
    {"7", 7, true},
    {"  7", 7, true},
    {"7 ", 3, false},
    {"+7", 7, true},
    {"-7", -7, true},
    {"007", 7, true},
    {"0", 0, false},
    {"$1F", 31, true},
    {"$1f", 31, true},
    {"0x1F", 31, true},
    {"0X1f", 31, true},
    {"0x", 3, false},
    {"00x1F", 3, false},
    {" 0x1F", 3, false},
    {"-0x1F", 3, false},
    {"$-1", 3, false},
    {"2147483647", 2147483647, true},
    {"2147483648", 3, false},
    {"-2147483648", -2147483647 - 1, true},
    {"-2147483649", 3, false},
    {"$FFFFFFFF", -1, true},
    {"$00000000FFFFFFFF", -1, true},
    {"$80000000", -2147483647 - 1, true},
    {"$100000000", 3, false},
    {"1.5", 3, false},
    {"1e3", 3, false},
    {"true", 3, false},
    {"", 3, false},
    {"   ", 3, false},
    {"+", 3, false},
    {"-", 3, false},
    {"$", 3, false},
    {"\t7", 3, false},
    {"2", 2, true},
    {"-1", -1, true},
};

// The quotes make blank texts and outer spaces visible in a failure message.
void PrintTo(const StoredText &row, std::ostream *out) { *out << '"' << row.text << '"'; }

class ReadingRulesTest : public TempHive, public ::testing::WithParamInterface<StoredText> {};

TEST_P(ReadingRulesTest, IntegerAndFlagRules) {
    const StoredText &row = GetParam();
    StoreText(ConfigKey, "Value", row.text);
    SettingsLocation location;
    EXPECT_EQ(location.ReadIntegerValue("Config", "Value", 3), row.integer);
    EXPECT_EQ(location.ReadFlagValue("Config", "Value", false), row.flag);
    // The text comes back unchanged even where the number rules reject it.
    EXPECT_EQ(location.ReadTextValue("Config", "Value", "default"), row.text);
}

INSTANTIATE_TEST_SUITE_P(StoredTexts, ReadingRulesTest, ::testing::ValuesIn(StoredTexts));

} // namespace
