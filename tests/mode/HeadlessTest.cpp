// SPDX-License-Identifier: GPL-2.0-or-later
// The command-line words and the foreground window where no X server is reached.
#include "platform/framework/Runtime.h"
#include "platform/windows/User.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <iterator>

namespace {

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

TEST(ForegroundWindowTest, IsZeroWithoutReachableDisplay) {
    // Unset, empty, a display with no server behind it, and a name that is no display.
    const char *const displays[] = {nullptr, "", ":4999", "no-such-display"};
    for (const char *display : displays) {
        SCOPED_TRACE(display ? display : "DISPLAY unset");
        if (display)
            setenv("DISPLAY", display, 1);
        else
            unsetenv("DISPLAY");
        EXPECT_EQ(GetForegroundWindow(), 0u);
        EXPECT_EQ(GetDesktopWindow(), 0u);
    }
}

} // namespace
