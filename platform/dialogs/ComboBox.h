// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A drop-down list (csDropDownList): a box showing the chosen item, whose
// list opens below it; nothing can be typed, and a letter key chooses the
// next item that begins with it.
#include "platform/dialogs/Control.h"

#include <string>
#include <vector>

class TComboBox : public TControl {
public:
    TComboBox(TControlParent &parent, const std::string &name);

    // Replaces the items by items, none chosen.
    void SetItems(const std::vector<std::string> &items);
    // The chosen item's index, -1 when none is; an index outside the items
    // chooses none.
    int ItemIndex() const;
    void SetItemIndex(int index);

    // Runs when the user chooses another item, not when SetItems or
    // SetItemIndex do.
    TNotifyEvent OnChange;
};
