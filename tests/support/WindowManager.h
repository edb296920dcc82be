// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A stacking window manager (openbox) on the display that DISPLAY names, as
// many desktops run one. Start waits until it manages the screen; Stop (or
// the destructor) ends it.
#include "tests/support/RunProgram.h"

#include <memory>

class WindowManager {
public:
    // Fails the test (fatally) when the window manager does not come up.
    void Start();
    void Stop() { FProgram.reset(); }

private:
    std::unique_ptr<RunningProgram> FProgram;
};
