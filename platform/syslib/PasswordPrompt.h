#pragma once

// The prompt of PASSWORD.CPL: one password edit box ("ebPassword"), OK and
// Cancel.
#include "platform/syslib/ClassicDialog.h"
#include "platform/syslib/Secret.h"

class TPasswordPrompt : public TClassicDialog {
public:
    TPasswordPrompt();

    // The entered password; the edit box is left empty.
    TSecret TakePassword() { return TSecret::TakeFrom(*FPassword); }

private:
    QLineEdit *FPassword;
};
