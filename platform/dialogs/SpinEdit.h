// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A spin edit: an integer in an edit box with up and down buttons.
//
// - Assigning a value clamps it into [MinValue, MaxValue] (not when the two
//   are equal); the box then shows it in decimal.
// - Reading the value parses the shown text; text that is no integer reads
//   as MinValue.
// - The buttons and the Up and Down keys add or subtract Increment through
//   the clamping assignment; holding a button repeats after 400 ms, then
//   every 100 ms.
// - With the editor disabled, typing, pasting and cutting are refused, and a
//   refused character beeps.
// - Losing the focus replaces a shown value outside the range by the
//   clamped one.
// Enter and Esc go on to the form (its default and cancel buttons).
#include "platform/dialogs/Control.h"

#include <cstdint>
#include <string>

class TSpinEdit : public TControl {
public:
    TSpinEdit(TControlParent &parent, const std::string &name);

    void SetMinValue(std::int32_t value);
    void SetMaxValue(std::int32_t value);
    void SetIncrement(std::int32_t value);
    // The number of characters the editor takes.
    void SetMaxLength(int length);
    void SetEditorEnabled(bool enabled);

    void SetValue(std::int32_t value);
    std::int32_t Value() const;

    std::int32_t Increment() const { return FIncrement; }
    bool EditorEnabled() const { return FEditorEnabled; }

    // What assigning value keeps of it.
    std::int32_t CheckValue(std::int32_t value) const;

    // Runs when the shown text changes: stepping, typing, or SetValue.
    TNotifyEvent OnChange;

private:
    std::int32_t FMinValue = 0;
    std::int32_t FMaxValue = 0;
    std::int32_t FIncrement = 1;
    bool FEditorEnabled = true;
};
