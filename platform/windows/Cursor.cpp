// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/Cursor.h"

#include "platform/windows/PlatformWindow.h"
#include "platform/windows/User.h"

namespace {

// Windows starts the counter at 0 where a mouse is installed.
int DisplayCount = 0;

} // namespace

void ApplyCursor(PlatformWindow &window) {
    if (DisplayCount < 0)
        window.setCursor(Qt::BlankCursor);
    else
        window.unsetCursor();
}

int ShowCursor(BOOL show) {
    DisplayCount += show ? 1 : -1;
    for (PlatformWindow *window : PlatformWindows())
        ApplyCursor(*window);
    return DisplayCount;
}
