// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/syslib/ChangePasswordDialog.h"

#include "platform/syslib/PasswordField.h"
#include "platform/syslib/PasswordStore.h"
#include "platform/syslib/Secret.h"
#include "platform/syslib/ServedWait.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Changes the stored password after checking the old one and the confirmation. The hash read once
// in the constructor decides both whether the old-password box exists and whether an old password
// is demanded. On OK, accept takes the entries and Apply checks and stores them; the dialog closes
// only when Apply returns no message.
const char *const SOldPasswordWrong = "The old password is not correct.";
const char *const SConfirmationDiffers = "The new password and its confirmation do not match.";
const char *const SNotStored = "The new password could not be saved.";

} // namespace

TChangePasswordDialog::TChangePasswordDialog()
    : TClassicDialog(QStringLiteral("Change Password")), FStoredHash(ReadStoredPassword().hash) {
    // With no hash the pointer stays null, and accept relies on that to pass an empty secret and
    // to choose the box that gets the focus.
    if (!FStoredHash.empty())
        FOldPassword =
            AddPasswordField(QStringLiteral("Old password:"), QStringLiteral("ebOldPassword"));
    FNewPassword =
        AddPasswordField(QStringLiteral("New password:"), QStringLiteral("ebNewPassword"));
    FConfirmation = AddPasswordField(QStringLiteral("Confirm new password:"),
                                     QStringLiteral("ebConfirmPassword"));
    FMessage = new QLabel(this);
    FMessage->setObjectName(QStringLiteral("lblMessage"));
    FLayout->addWidget(FMessage);
    Finish();
}

void TChangePasswordDialog::accept() {
    const TSecret oldPassword = FOldPassword ? FOldPassword->Take() : TSecret();
    const TSecret newPassword = FNewPassword->Take();
    const TSecret confirmation = FConfirmation->Take();
    const QString message = Apply(oldPassword, newPassword, confirmation);
    if (message.isEmpty()) {
        QDialog::accept();
        return;
    }
    FMessage->setText(message);
    (FOldPassword ? FOldPassword : FNewPassword)->setFocus();
}

QString TChangePasswordDialog::Apply(const TSecret &oldPassword, const TSecret &newPassword,
                                     const TSecret &confirmation) {
    // The order decides the message: when the old password is wrong and the confirmation differs
    // too, only the first is reported. Nothing is written until both checks pass.
    if (!OldPasswordMatches(oldPassword))
        return QString::fromUtf8(SOldPasswordWrong);
    if (!newPassword.SameAs(confirmation))
        return QString::fromUtf8(SConfirmationDiffers);
    if (!Store(newPassword))
        return QString::fromUtf8(SNotStored);
    return {};
}

bool TChangePasswordDialog::OldPasswordMatches(const TSecret &oldPassword) {
    if (FStoredHash.empty())
        return true;
    bool matches = false;
    // The lambda writes to a local that is read on the next line, so the work must be finished
    // when RunWhileServing returns.
    RunWhileServing([&] { matches = PasswordMatchesHash(oldPassword.View(), FStoredHash); });
    return matches;
}

bool TChangePasswordDialog::Store(const TSecret &newPassword) {
    // Stored as an empty hash, not as the hash of an empty text: the constructor takes only an
    // empty hash to mean that no password is set.
    if (newPassword.Empty())
        return StorePasswordHash({});
    std::optional<std::string> hash;
    RunWhileServing([&] { hash = HashPassword(newPassword.View()); });
    // When hashing fails nothing is written, and the earlier password stays in force.
    return hash && StorePasswordHash(*hash);
}
