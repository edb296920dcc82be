// SPDX-License-Identifier: GPL-2.0-or-later
// The real program where no X server can be reached: every mode that needs
// the display ends with one line on standard error and exit code 1, the
// password change included, whose dialog comes from a system library.
#include "tests/support/RunProgram.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

constexpr char Message[] = "Tumblewick!: Cannot open the display.\n";

TEST(NoDisplayTest, EveryModeThatShowsAWindowEndsWithOneLineAndExitCodeOne) {
    // Unset, and a display with no server behind it.
    const char *const displays[] = {nullptr, ":4999"};
    const std::vector<std::vector<std::string>> commandLines = {{"/s"}, {"/c"}, {}, {"/a", "1234"}};
    for (const char *display : displays) {
        if (display)
            setenv("DISPLAY", display, 1);
        else
            unsetenv("DISPLAY");
        for (const auto &words : commandLines) {
            SCOPED_TRACE(std::string(display ? display : "DISPLAY unset") + ": " +
                         (words.empty() ? std::string("(none)") : words.front()));
            const ProgramResult result = RunProgram(TUMBLEWICK_EXECUTABLE, words);
            ASSERT_TRUE(WIFEXITED(result.status)) << "status " << result.status << "\n"
                                                  << result.err;
            EXPECT_EQ(WEXITSTATUS(result.status), 1);
            EXPECT_EQ(result.err, Message);
        }
    }
}

} // namespace
