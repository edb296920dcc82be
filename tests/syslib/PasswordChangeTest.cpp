// SPDX-License-Identifier: GPL-2.0-or-later
// PwdChangePasswordA of MPR.DLL, and what it leaves in the hive.
#include "tests/syslib/SystemLibraryTest.h"

#include <QLabel>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Reads in binary through stream-buffer iterators, which skip no whitespace and stop at no NUL, so
// a search covers each byte. A file that does not open gives an empty string.
std::string FileBytes(const std::filesystem::path &file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The text's UTF-16 code units in the machine's own byte order, with no terminator. "Grüße 42" has
// 8 units and so gives 16 bytes here, against 10 in UTF-8, where ü and ß take two each. The two
// encodings need separate searches.
std::string Utf16Bytes(const QString &text) {
    return std::string(reinterpret_cast<const char *>(text.utf16()),
                       static_cast<std::size_t>(text.size()) * sizeof(char16_t));
}

TEST_F(SystemLibraryTest, FirstPasswordIsStoredOnlyAsAHash) {
    const QString password = QStringLiteral("Grüße 42");
    // Starts as true so that the check below fails if the callback never runs.
    bool askedForOld = true;
    WhenDialogShows([&](QDialog &dialog) {
        askedForOld = dialog.findChild<QWidget *>("ebOldPassword") != nullptr;
        Fill(dialog, "ebNewPassword", password);
        Fill(dialog, "ebConfirmPassword", password);
        Press(dialog, QDialogButtonBox::Ok);
    });
    // The call returns only after its dialog closes, and the callback runs inside it. The callback
    // may therefore capture the test's locals by reference.
    EXPECT_EQ(FChange(ScreenSaverProvider, 0, 0, 0), 0u);
    EXPECT_FALSE(askedForOld);

    const auto stored = Fetch(DesktopKey, HashValue);
    // Stops the test here, since the next lines dereference the fetched value.
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, REG_SZ);
    EXPECT_TRUE(stored->data.starts_with("$argon2id$")) << stored->data;
    // The hive's file, its journal included, holds the password in no encoding.
    const std::string utf8 = password.toStdString();
    for (const auto &entry : std::filesystem::directory_iterator(FDirectory)) {
        const std::string bytes = FileBytes(entry.path());
        EXPECT_EQ(bytes.find(utf8), std::string::npos) << entry.path();
        EXPECT_EQ(bytes.find(Utf16Bytes(password)), std::string::npos) << entry.path();
    }
    // Comes after the file search and shows that the stored hash belongs to this password, umlauts
    // included, and is not just well formed.
    EXPECT_NE(VerifyEntering(password), 0);
}

TEST_F(SystemLibraryTest, NewPasswordReplacesTheOldOne) {
    StorePasswordOf("first");
    EXPECT_EQ(ChangeEntering("first", "second", "second"), 0u);
    EXPECT_NE(VerifyEntering("second"), 0);
    // The first password must now fail; accepting the second alone would not show that the old one
    // was replaced.
    EXPECT_EQ(VerifyEntering("first"), 0);
}

// What the prompt then asks for is in LoginPasswordTest.
TEST_F(SystemLibraryTest, EmptyNewPasswordRemovesThePassword) {
    StorePasswordOf("first");
    EXPECT_EQ(ChangeEntering("first", "", ""), 0u);
    // The value itself has to be gone. An entry that is still there but empty would fail this
    // check.
    EXPECT_FALSE(Fetch(DesktopKey, HashValue));
}

TEST_F(SystemLibraryTest, RefusedChangeKeepsTheDialogAndStoresNothing) {
    struct Refusal {
        const char *what;
        const char *oldPassword;
        const char *newPassword;
        const char *confirmation;
        bool denyWrite;
        const char *message;
    };
    // Each row departs in one point from the change that would succeed, first to second with a
    // matching confirmation. The last row enters just that and relies on the denied write to be
    // refused.
    const Refusal refusals[] = {
        {"wrong old password", "frist", "second", "second", false,
         "The old password is not correct."},
        {"confirmation differs", "first", "second", "secnod", false,
         "The new password and its confirmation do not match."},
        {"hive refuses", "first", "second", "second", true, "The new password could not be saved."},
    };
    StorePasswordOf("first");
    // One snapshot serves all rows, because no refusal may alter the value.
    const auto before = Fetch(DesktopKey, HashValue);
    for (const Refusal &refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        // Denied only after StorePasswordOf has run, since that writes the same value.
        if (refusal.denyWrite)
            Deny(DesktopKey, HashValue, "set");
        bool stayedOpen = false;
        QString message;
        WhenDialogShows([&](QDialog &dialog) {
            Fill(dialog, "ebOldPassword", refusal.oldPassword);
            Fill(dialog, "ebNewPassword", refusal.newPassword);
            Fill(dialog, "ebConfirmPassword", refusal.confirmation);
            Press(dialog, QDialogButtonBox::Ok);
            // The click's handlers have finished when Press returns, so visibility and message
            // already show the outcome of OK.
            stayedOpen = dialog.isVisible();
            if (auto *label = dialog.findChild<QLabel *>("lblMessage"))
                message = label->text();
            // Without this the refused dialog would stay open and the call below would not return.
            Press(dialog, QDialogButtonBox::Cancel);
        });
        EXPECT_NE(FChange(ScreenSaverProvider, 0, 0, 0), 0u);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(message, refusal.message);
        // Hashes carry a random salt, so even storing "first" a second time would show up as a
        // difference.
        EXPECT_EQ(Fetch(DesktopKey, HashValue), before);
    }
}

// Both entries match and no old password exists, so Cancel is the only reason for nothing to be
// stored.
TEST_F(SystemLibraryTest, CancelledChangeStoresNothing) {
    WhenDialogShows([](QDialog &dialog) {
        Fill(dialog, "ebNewPassword", "second");
        Fill(dialog, "ebConfirmPassword", "second");
        Press(dialog, QDialogButtonBox::Cancel);
    });
    EXPECT_NE(FChange(ScreenSaverProvider, 0, 0, 0), 0u);
    EXPECT_FALSE(Fetch(DesktopKey, HashValue));
}

TEST_F(SystemLibraryTest, OtherProvidersAreRefusedWithoutADialog) {
    StorePasswordOf("first");
    const auto before = Fetch(DesktopKey, HashValue);
    // The lower-case name shows that the provider is compared with regard to case; the empty name
    // and the null pointer must be refused as well.
    const char *const providers[] = {"NETWORK", "scrsave", "", nullptr};
    for (const char *provider : providers) {
        SCOPED_TRACE(provider ? provider : "(null)");
        // Made anew for each provider, so each count starts at zero.
        const TDialogCounter dialogs;
        EXPECT_NE(FChange(provider, 0, 0, 0), 0u);
        EXPECT_EQ(dialogs.Count(), 0);
        EXPECT_EQ(Fetch(DesktopKey, HashValue), before);
    }
}

} // namespace
