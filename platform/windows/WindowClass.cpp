// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/WindowClass.h"

#include <deque>
#include <string>
#include <strings.h>

namespace {

// Atoms of registered classes start where Windows starts them.
constexpr ATOM FirstClassAtom = 0xC000;

struct Registered {
    std::string Name;
    WNDCLASSA Class;
};

std::deque<Registered> &Classes() {
    static std::deque<Registered> classes;
    return classes;
}

} // namespace

const WNDCLASSA *FindWindowClass(const char *name) {
    if (!name)
        return nullptr;
    for (const Registered &entry : Classes()) {
        if (strcasecmp(entry.Name.c_str(), name) == 0)
            return &entry.Class;
    }
    return nullptr;
}

ATOM RegisterClassA(const WNDCLASSA *windowClass) {
    if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc ||
        FindWindowClass(windowClass->lpszClassName))
        return 0;
    auto &classes = Classes();
    // Kept as a copy, since the caller's name need not outlive the call; a
    // deque keeps it in place as classes are added.
    classes.push_back(Registered{windowClass->lpszClassName, *windowClass});
    classes.back().Class.lpszClassName = classes.back().Name.c_str();
    return static_cast<ATOM>(FirstClassAtom + classes.size() - 1);
}
