// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/support/WindowManager.h"

#include "tests/support/Poll.h"
#include "tests/support/TestDesk.h"

#include <gtest/gtest.h>

namespace {

constexpr auto StartLimit = std::chrono::seconds(20);

} // namespace

void WindowManager::Start() {
    TestDesk desk;
    ASSERT_NO_FATAL_FAILURE(desk.Connect());
    // No session manager: the tests' displays have none.
    FProgram = std::make_unique<RunningProgram>("openbox", std::vector<std::string>{"--sm-disable"});
    ASSERT_TRUE(FProgram->Started()) << "openbox cannot be started";
    // A window manager names its check window on the root once it manages
    // the screen.
    ASSERT_TRUE(PollUntil(
        [&] {
            const auto check = desk.Window(desk.Root(), "_NET_SUPPORTING_WM_CHECK");
            return check && desk.Geometry(*check).has_value();
        },
        StartLimit))
        << "openbox does not manage the screen:\n"
        << FProgram->Kill().err;
}
