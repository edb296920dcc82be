// SPDX-License-Identifier: GPL-2.0-or-later
// The host's /a is our saver's: the system's change-password routine in
// front of the window, whatever the description names.
#include "tests/shell/SystemFolder.h"
#include "tests/support/RunProgram.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

using HostChangePasswordTest = SystemFolder;

TEST_F(HostChangePasswordTest, ChangesThroughTheLibraryForAnyDescription) {
    Place(FakeChange, "MPR.DLL");
    for (const char *description :
         {"/usr/share/xscreensaver/config/popsquares.xml", "/nowhere/missing.xml"}) {
        SCOPED_TRACE(description);
        const ProgramResult result = RunProgram(HOST_EXECUTABLE, {description, "/a", "1234"});
        ASSERT_TRUE(WIFEXITED(result.status)) << result.out << result.err;
        EXPECT_EQ(WEXITSTATUS(result.status), 0);
        EXPECT_EQ(result.err, "");
    }
    const std::vector<std::string> once = {
        "change load", "change PwdChangePasswordA SCRSAVE 1234 0 0", "change unload"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(Record(), twice);
}

} // namespace
