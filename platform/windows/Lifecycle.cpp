// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/Lifecycle.h"

#include "platform/windows/Cursor.h"
#include "platform/windows/Display.h"
#include "platform/windows/PlatformWindow.h"
#include "platform/windows/Timers.h"
#include "platform/windows/User.h"
#include "platform/windows/WindowClass.h"
#include "platform/x11/Server.h"

namespace {

bool WindowExists(HWND window) {
    if (FindPlatformWindow(window))
        return true;
    bool exists = false;
    WithConnection([&](xcb_connection_t *connection, xcb_window_t) {
        exists = WindowGeometry(connection, window) != nullptr;
    });
    return exists;
}

// The Qt window for a child's parent: ours, or a foreign one made for it
// (Qt makes one for any id, so the window is checked first). Null when the
// parent does not exist or foreign windows cannot be reached.
QWindow *ParentWindow(HWND parent) {
    if (PlatformWindow *ours = FindPlatformWindow(parent))
        return ours;
    xcb_connection_t *connection = ApplicationConnection();
    if (!connection || !WindowGeometry(connection, parent))
        return nullptr;
    QWindow *foreign = QWindow::fromWinId(parent);
    // The destruction of a window of another process is reported only when asked for.
    if (foreign)
        SelectEvents(connection, parent, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    return foreign;
}

// Forgets the window and its timers, and lets it and the foreign window made
// for its parent go.
void Release(PlatformWindow &window) {
    KillWindowTimers(window.Handle());
    UnregisterPlatformWindow(window.Handle());
    QWindow *foreign = window.ForeignParent();
    window.destroy();
    // Later, since the window may be inside one of its own event handlers.
    window.deleteLater();
    if (foreign)
        foreign->deleteLater();
}

// The window of a failed creation, gone without any message.
void Discard(PlatformWindow &window) {
    window.BeginEnd();
    Release(window);
}

} // namespace

HWND CreateWindowExA(DWORD exStyle, const char *className, const char *windowName, DWORD style,
                     int x, int y, int width, int height, HWND parent, HMENU menu,
                     HINSTANCE instance, void *param) {
    const WNDCLASSA *windowClass = FindWindowClass(className);
    if (!windowClass || !EnsureApplication())
        return 0;
    const bool child = (style & WS_CHILD) != 0;
    QWindow *parentWindow = nullptr;
    if (child) {
        parentWindow = parent ? ParentWindow(parent) : nullptr;
        if (!parentWindow)
            return 0;
    } else if (parent != 0 && !WindowExists(parent)) {
        // The owner of a top-level window must exist; it has no other effect.
        return 0;
    }
    auto *window = new PlatformWindow(windowClass->lpfnWndProc, style, exStyle, parentWindow);
    window->setTitle(QString::fromLocal8Bit(windowName ? windowName : ""));
    window->SetDeviceGeometry(QRect(x, y, width, height));
    window->Create();
    ApplyCursor(*window);
    const HWND handle = window->Handle();
    RegisterPlatformWindow(window);
    CREATESTRUCTA creation{
        param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
        windowName, className, exStyle};
    const auto creationData = reinterpret_cast<LPARAM>(&creation);
    if (!SendMessageA(handle, WM_NCCREATE, 0, creationData)) {
        Discard(*window);
        return 0;
    }
    constexpr LRESULT CreationRefused = -1;
    if (SendMessageA(handle, WM_CREATE, 0, creationData) == CreationRefused) {
        DestroyWindow(handle);
        return 0;
    }
    // The procedure may have destroyed the window while it was being created.
    if (!FindPlatformWindow(handle))
        return 0;
    // Other processes see that it is disabled, as after EnableWindow.
    if (style & WS_DISABLED)
        EnableWindow(handle, FALSE);
    if (style & WS_VISIBLE)
        window->Show(true);
    return handle;
}

void EndWindow(PlatformWindow &window) {
    if (!window.BeginEnd())
        return;
    const HWND handle = window.Handle();
    SendMessageA(handle, WM_DESTROY, 0, 0);
    for (PlatformWindow *other : PlatformWindows()) {
        if (other->parent() == &window)
            EndWindow(*other);
    }
    Release(window);
}

BOOL ShowWindow(HWND handle, int command) {
    PlatformWindow *window = FindPlatformWindow(handle);
    if (!window)
        return FALSE;
    const BOOL wasVisible = window->isVisible() ? TRUE : FALSE;
    window->Show(command != SW_HIDE);
    return wasVisible;
}

BOOL DestroyWindow(HWND handle) {
    PlatformWindow *window = FindPlatformWindow(handle);
    if (!window)
        return FALSE;
    EndWindow(*window);
    return TRUE;
}

void WindowGone(HWND id) {
    if (PlatformWindow *ours = FindPlatformWindow(id)) {
        EndWindow(*ours);
        return;
    }
    for (PlatformWindow *window : PlatformWindows()) {
        const QWindow *foreign = window->ForeignParent();
        if (foreign && foreign->winId() == id)
            EndWindow(*window);
    }
}
