// SPDX-License-Identifier: GPL-2.0-or-later
// A process without an application object, as the password-change run is.
#include "tests/syslib/SystemLibraryTest.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

// Enters a first password into the change dialog of the next application
// that is made; Qt calls it from inside each application's construction.
bool ArmedForNextApplication = false;

void EnterFirstPassword() {
    if (!ArmedForNextApplication)
        return;
    ArmedForNextApplication = false;
    QTimer::singleShot(0, qApp, [] {
        WhenDialogShows([](QDialog &dialog) {
            Fill(dialog, "ebNewPassword", "first");
            Fill(dialog, "ebConfirmPassword", "first");
            Press(dialog, QDialogButtonBox::Ok);
        });
    });
}

class OwnApplicationTest : public TempHive {};

TEST_F(OwnApplicationTest, ChangeMakesItsOwnApplicationAndLeavesNone) {
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    TLibraryHolder mpr;
    const auto change = LoadRoutine<ChangeRoutine>(mpr, MPR_DLL_PATH, "PwdChangePasswordA");
    ASSERT_NE(change, nullptr);
    qAddPreRoutine(EnterFirstPassword);
    ArmedForNextApplication = true;
    EXPECT_EQ(change(ScreenSaverProvider, 0, 0, 0), 0u);
    EXPECT_FALSE(ArmedForNextApplication);
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    const auto stored = Fetch(DesktopKey, HashValue);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->data.starts_with("$argon2id$"));
}

} // namespace
