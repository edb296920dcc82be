// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A push button. An "&" in the caption marks its accelerator: Alt and the
// letter after it press the button.
#include "platform/dialogs/Control.h"

#include <string>

class TButton : public TControl {
public:
    TButton(TControlParent &parent, const std::string &name);

    void SetCaption(const std::string &caption);
    // Enter in the form presses the default button, unless another push
    // button has the focus: Enter then presses that one.
    void SetDefault(bool isDefault);
    // Esc in the form presses the cancel button.
    void SetCancel(bool isCancel);

    // Runs on a click, Enter or Space with the focus, the accelerator, or
    // Enter and Esc as above.
    TNotifyEvent OnClick;
};
