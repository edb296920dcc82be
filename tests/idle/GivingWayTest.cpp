// SPDX-License-Identifier: GPL-2.0-or-later
// What the launcher says as other screen savers come and go: once as it
// gives way, once as it takes over.
#include "idle/GivingWay.h"

#include <gtest/gtest.h>

namespace {

struct Step {
    const char *other;
    bool active;
    // The start of what is said; null: nothing.
    const char *said;
};

TEST(GivingWayTest, SaysOnceAsItGivesWayAndOnceAsItTakesOver) {
    const Step steps[] = {
        {"", false, nullptr},
        {"org.mate.ScreenSaver", true,
         "another screen saver runs in this session "
         "(org.mate.ScreenSaver)"},
        {"org.mate.ScreenSaver", true, nullptr},
        // One saver leaving as the next is found is still giving way.
        {"XScreenSaver", true, nullptr},
        {"", false, "the other screen saver has ended; this launcher takes over"},
        {"", false, nullptr},
    };
    GivingWay rule;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.other);
        const auto said = rule.See(step.other);
        EXPECT_EQ(rule.Active(), step.active);
        EXPECT_EQ(rule.Other(), step.other);
        if (step.said) {
            ASSERT_TRUE(said);
            EXPECT_TRUE(said->starts_with(step.said)) << *said;
        } else {
            EXPECT_FALSE(said) << *said;
        }
    }
}

} // namespace
