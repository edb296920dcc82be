// SPDX-License-Identifier: GPL-2.0-or-later
// How soon a failed saver is started again: at once after a real run, at
// once for the first few quick failures, then at most once per spacing.
#include "desk/RestartPacing.h"

#include <gtest/gtest.h>

namespace {

using Duration = RestartPacing::Duration;

struct Failure {
    Duration RanFor;
    Duration Wait;
};

TEST(RestartPacingTest, QuickFailuresInARowAreSpacedOut) {
    RestartPacing pacing;
    const Failure failures[] = {
        {Duration(100), Duration(0)},
        {Duration(100), Duration(0)},
        {Duration(100), Duration(0)},
        {Duration(100), Duration(900)},
        {Duration(0), Duration(1000)},
        {Duration(2500), Duration(0)},
        // A run as long as a quick failure's limit starts the count afresh.
        {RestartPacing::QuickFailure, Duration(0)},
        {Duration(100), Duration(0)},
    };
    int index = 0;
    for (const Failure &failure : failures) {
        SCOPED_TRACE(index++);
        EXPECT_EQ(pacing.AfterFailure(failure.RanFor), failure.Wait);
    }
}

TEST(RestartPacingTest, ResetStartsTheCountAfresh) {
    RestartPacing pacing;
    for (int i = 0; i < RestartPacing::ImmediateRetries; ++i)
        pacing.AfterFailure(Duration(10));
    EXPECT_GT(pacing.AfterFailure(Duration(10)), Duration(0));
    pacing.Reset();
    EXPECT_EQ(pacing.AfterFailure(Duration(10)), Duration(0));
}

} // namespace
