// SPDX-License-Identifier: GPL-2.0-or-later
// The command-line words as the program receives them.
#include "platform/framework/Runtime.h"

#include <gtest/gtest.h>
#include <iterator>

namespace {

// Feeds the runtime six raw words and checks that the program name becomes word 0, the empty and
// the quotes-only words vanish, inner quotes are dropped, and indexes outside 0 to 3 give an empty
// string.
TEST(RuntimeTest, WordsAreArgumentsWithoutQuotesAndEmptyWordsDropped) {
    const char *const argv[] = {
        "/opt/tumblewick/bin/tumblewick", "\"/p\"", "", "\"\"", "12\"3\"4", "last"};
    SetCommandLineArguments(static_cast<int>(std::size(argv)), argv);
    EXPECT_EQ(ParamCount(), 3);
    EXPECT_EQ(ParamStr(0), "/opt/tumblewick/bin/tumblewick");
    EXPECT_EQ(ParamStr(1), "/p");
    EXPECT_EQ(ParamStr(2), "1234");
    EXPECT_EQ(ParamStr(3), "last");
    EXPECT_EQ(ParamStr(4), "");
    EXPECT_EQ(ParamStr(-1), "");
}

} // namespace
