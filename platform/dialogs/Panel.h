// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A panel without caption: an area in the form's colour framed by an outer
// and an inner bevel, one pixel each, holding controls of its own. It takes
// no focus.
#include "platform/dialogs/Control.h"

#include <cstdint>
#include <string>

enum class TPanelBevel : std::int32_t { bvNone, bvLowered, bvRaised };

class TPanel : public TControl, public TControlParent {
public:
    TPanel(TControlParent &parent, const std::string &name);

    void SetBevelInner(TPanelBevel bevel);
    void SetBevelOuter(TPanelBevel bevel);
    TControlWidget &Client() const override { return Widget(); }
};
