// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A window box: a black area with a native window of its own, whose handle
// other programs may put their windows in (a saver's preview). It takes no
// focus.
#include "platform/WinTypes.h"
#include "platform/dialogs/Control.h"

#include <string>

class TWindowBox : public TControl {
public:
    TWindowBox(TControlParent &parent, const std::string &name);

    // The native window's handle, made when there is none yet.
    HWND Handle() const;
    // Destroys the native window, and with it every window that others put
    // in it, and makes a new one in the same place.
    void RecreateWnd();
};
