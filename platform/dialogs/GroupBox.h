// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A group box: an etched frame with a caption, holding controls of its own.
#include "platform/dialogs/Control.h"

#include <string>

class TGroupBox : public TControl, public TControlParent {
public:
    TGroupBox(TControlParent &parent, const std::string &name);

    void SetCaption(const std::string &caption);
    TControlWidget &Client() const override { return Widget(); }

    // A left double-click on the box itself, not on a control inside it.
    TNotifyEvent OnDblClick;
};
