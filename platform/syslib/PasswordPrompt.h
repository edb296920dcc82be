// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The prompt of PASSWORD.CPL: one password edit box ("ebPassword"), OK and
// Cancel; when the stored password cannot be read, a line that says so
// ("lblUnreadable") above them.
#include "platform/syslib/ClassicDialog.h"
#include "platform/syslib/Secret.h"

class TPasswordPrompt : public TClassicDialog {
public:
    explicit TPasswordPrompt(bool storedUnreadable);

    // The entered password; the edit box is left empty.
    TSecret TakePassword() { return TSecret::TakeFrom(*FPassword); }

private:
    QLineEdit *FPassword;
};
