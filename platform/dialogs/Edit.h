// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A single-line edit box, freely editable, with no length limit of its own.
#include "platform/dialogs/Control.h"

#include <string>

class TEdit : public TControl {
public:
    TEdit(TControlParent &parent, const std::string &name);

    // Shown from its start, however long.
    void SetText(const std::string &text);
    std::string Text() const;
};
