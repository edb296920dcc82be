// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The dialog of MPR.DLL that changes the screen-saver password: the old
// password ("ebOldPassword", only when one is set), the new one
// ("ebNewPassword") and its confirmation ("ebConfirmPassword"). OK checks the
// entries and stores the new hash before the dialog closes; when something is
// wrong it stays open, shows why in "lblMessage" and empties the boxes. An
// empty new password removes the password.
#include "platform/syslib/ClassicDialog.h"

#include <string>

class TPasswordField;
class TSecret;

class TChangePasswordDialog : public TClassicDialog {
public:
    TChangePasswordDialog();

    void accept() override;

private:
    // The message for what is wrong, or empty text once the new hash is stored.
    QString Apply(const TSecret &oldPassword, const TSecret &newPassword,
                  const TSecret &confirmation);
    bool OldPasswordMatches(const TSecret &oldPassword);
    bool Store(const TSecret &newPassword);

    // The hash stored when the dialog opened; empty when no password is set,
    // and when the stored one cannot be read, which a new one replaces.
    std::string FStoredHash;
    TPasswordField *FOldPassword = nullptr;
    TPasswordField *FNewPassword;
    TPasswordField *FConfirmation;
    QLabel *FMessage;
};
