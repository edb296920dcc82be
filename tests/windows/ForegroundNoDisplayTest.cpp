// SPDX-License-Identifier: GPL-2.0-or-later
// The foreground window where no X server is reached.
#include "platform/windows/User.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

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
