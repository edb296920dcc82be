// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A label: text on the parent's background, taking no focus.
#include "platform/dialogs/Control.h"

#include <string>

class TLabel : public TControl {
public:
    TLabel(TControlParent &parent, const std::string &name);

    void SetCaption(const std::string &caption);
    // Where the text stands within the label; left by default.
    void SetAlignment(TAlignment alignment);
    // On by default: the label takes the width of its text and its height
    // (one line, or as many as word wrap makes of the given width), but no
    // less than the given height, keeping its left edge, or its right edge
    // when right-aligned.
    void SetAutoSize(bool autoSize);
    void SetWordWrap(bool wordWrap);
    // The control that the accelerator of the caption ("&" before a letter)
    // gives the focus to; without one the "&" shows as it is.
    void SetFocusControl(TControl &control);
    void SetBounds(int left, int top, int width, int height) override;

private:
    void AdjustBounds();

    bool FAutoSize = true;
    TAlignment FAlignment = TAlignment::taLeftJustify;
    // The bounds as given; auto-sizing works from them.
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
};
