// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A page control: a row of tabs over a raised frame, and one page (a tab
// sheet) per tab, of which the chosen one shows. The tabs take the focus
// and come first in the tab order, then the shown page's controls.
#include "platform/dialogs/Control.h"

#include <string>

class TPageControl : public TControl, public TControlParent {
public:
    TPageControl(TControlParent &parent, const std::string &name);

    // Where the pages lie; only tab sheets are placed here.
    TControlWidget &Client() const override { return Widget(); }
};

// A page of a page control, holding controls of its own; it fills the
// frame below the tabs, and its tab carries its caption.
class TTabSheet : public TControl, public TControlParent {
public:
    TTabSheet(TPageControl &pageControl, const std::string &name);

    void SetCaption(const std::string &caption);
    TControlWidget &Client() const override { return Widget(); }

private:
    TPageControl &FPageControl;
};
