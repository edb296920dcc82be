// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A check box with its caption beside the box. An "&" in the caption marks
// its accelerator.
#include "platform/dialogs/Control.h"

#include <string>

class TCheckBox : public TControl {
public:
    TCheckBox(TControlParent &parent, const std::string &name);

    void SetCaption(const std::string &caption);
    // taRightJustify (the default) puts the caption right of the box,
    // taLeftJustify left of it.
    void SetAlignment(TAlignment alignment);
    void SetChecked(bool checked);
    bool Checked() const;

    // Runs when the user changes the check state (a click, Space, the
    // accelerator), not when SetChecked does.
    TNotifyEvent OnClick;
};
