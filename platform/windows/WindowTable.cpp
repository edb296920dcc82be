// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/PlatformWindow.h"

#include <QGuiApplication>
#include <unordered_map>

namespace {

// Only the UI thread touches the table.
std::unordered_map<HWND, PlatformWindow *> &Table() {
    static std::unordered_map<HWND, PlatformWindow *> table;
    return table;
}

} // namespace

PlatformWindow *FindPlatformWindow(HWND handle) {
    const auto found = Table().find(handle);
    return found == Table().end() ? nullptr : found->second;
}

void RegisterPlatformWindow(PlatformWindow *window) {
    Table()[window->Handle()] = window;
}

void UnregisterPlatformWindow(HWND handle) {
    Table().erase(handle);
}

QWindow *FindTopLevelWindow(HWND id) {
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        // Only a window that has its native window already can be the one.
        if (window->handle() && window->winId() == id)
            return window;
    }
    return nullptr;
}

std::vector<PlatformWindow *> PlatformWindows() {
    std::vector<PlatformWindow *> windows;
    windows.reserve(Table().size());
    for (const auto &entry : Table())
        windows.push_back(entry.second);
    return windows;
}
