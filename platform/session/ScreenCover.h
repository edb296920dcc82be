// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A black window of our own over the whole screen, beneath the window of a
// program that takes all input, which keeps the desktop covered and its
// input away while that program is gone or starts again. The program says
// on its window (_TUMBLEWICK_INPUT, CARDINAL) whether it wants the keyboard
// and the pointer (1) or holds both, mapped and drawn (2). The cover comes
// at the program's first 2 and stays until it is told to go; whenever the
// program's window does not hold the input it takes both grabs and the
// focus itself, and lets go of the grabs when a window of the program asks
// for them again, until the object goes. It runs on a thread and an X
// connection of its own, so that nothing the rest of the process does
// delays it.
#include "platform/WinTypes.h"

#include <atomic>
#include <functional>
#include <memory>

enum class ScreenHold {
    // Nothing holds the input for the program yet.
    Open,
    // A window of the program asks for the keyboard and the pointer, or
    // the cover tries to take them, and another client still holds one.
    Waiting,
    // The program's window holds both grabs, mapped and drawn, or the
    // cover holds both and is mapped.
    Held,
};

class ScreenCover {
public:
    // Connects to the display and follows the windows of process; changed
    // runs on the cover's thread whenever Hold() changes.
    ScreenCover(DWORD process, std::function<void()> changed);
    ScreenCover(const ScreenCover &) = delete;
    ScreenCover &operator=(const ScreenCover &) = delete;
    // Lets go of the input and takes the cover away.
    ~ScreenCover();

    // False when the display cannot be reached.
    bool Connected() const;
    // Follows the windows of process from now on, in place of the one
    // before (a program started again); a cover already shown stays.
    void Follow(DWORD process);
    ScreenHold Hold() const { return FHold.load(); }

private:
    class Worker;
    std::atomic<ScreenHold> FHold{ScreenHold::Open};
    std::unique_ptr<Worker> FWorker;
};
