// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/kernel/Kernel.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>

namespace {

// Checks that Sleep never returns early, measured with the steady clock, which changes to the
// system time do not affect; there is no upper limit, as a busy machine may wake the thread late.
class SleepTest : public ::testing::TestWithParam<DWORD> {};

TEST_P(SleepTest, SleepsAtLeastTheGivenTime) {
    const auto start = std::chrono::steady_clock::now();
    Sleep(GetParam());
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Durations, SleepTest, ::testing::Values(1u, 9u, 50u),
                         [](const auto &row) { return std::to_string(row.param) + "ms"; });

} // namespace
