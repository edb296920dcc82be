// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The prompt of PASSWORD.CPL: a line that says which password it wants, one
// password box ("ebPassword"), OK and Cancel; when the stored password cannot
// be read, a line that says so ("lblUnreadable") above them. OK checks the
// entry while the prompt stays open: it says that it is checking
// ("lblStatus"), takes no second entry meanwhile, and shows what the check
// has to say ("lblMessages"). A right entry closes it as accepted; a wrong
// one, or one that could not be checked, is answered in "lblStatus" and,
// after a short pause, closes it as rejected.
#include "platform/syslib/ClassicDialog.h"

#include <functional>

class TPasswordField;
class TSecret;

class TPasswordPrompt : public TClassicDialog {
public:
    // The check's answer: whether the entry is right, and when it is not and
    // that is not all, why.
    struct Answer {
        bool right = false;
        QString reason;
    };
    using Check = std::function<Answer(const TSecret &)>;

    TPasswordPrompt(const QString &request, bool storedUnreadable, Check check);

    // Adds a line of what the check has to say; may be called from any thread.
    void ShowMessage(const QString &text);

    void accept() override;
    void reject() override;

private:
    // Shows that the entry is being checked, and takes no further input.
    void ShowChecking();

    TPasswordField *FPassword;
    QLabel *FStatus;
    QLabel *FMessages;
    Check FCheck;
    bool FChecking = false;
};
