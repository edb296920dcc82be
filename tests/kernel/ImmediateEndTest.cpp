// SPDX-License-Identifier: GPL-2.0-or-later
// ExitProcess ends the process at once, keeping only the buffered output.
#include "tests/support/RunProgram.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

TEST(ImmediateEndTest, WritesBufferedOutputAndRunsNothingElse) {
    for (const char *exitCode : {"0", "1", "3"}) {
        SCOPED_TRACE(exitCode);
        const ProgramResult result = RunProgram(IMMEDIATE_END_PROBE, {exitCode});
        ASSERT_TRUE(WIFEXITED(result.status)) << result.out << result.err;
        EXPECT_EQ(WEXITSTATUS(result.status), std::stoi(exitCode));
        EXPECT_EQ(result.out, "stdio iostream");
        EXPECT_EQ(result.err, "");
    }
}

} // namespace
