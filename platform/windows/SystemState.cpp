// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/DisabledWidgets.h"
#include "platform/windows/PlatformWindow.h"
#include "platform/windows/Properties.h"
#include "platform/windows/User.h"
#include "platform/x11/Server.h"

namespace {

constexpr char SaverRunningProperty[] = "_TUMBLEWICK_SCREENSAVER_RUNNING";

} // namespace

BOOL EnableWindow(HWND window, BOOL enable) {
    BOOL wasDisabled = FALSE;
    WithConnection([&](xcb_connection_t *connection, xcb_window_t) {
        if (window == 0 || !WindowGeometry(connection, window))
            return;
        // Read before the write below, which replaces the state that the caller is to get back.
        wasDisabled = ReadCardinal(connection, window, DisabledPropertyName).value_or(0) != 0;
        // An enabled window has no property at all, which the read above takes as 0; a disabled
        // one has 1.
        WriteCardinal(connection, window, DisabledPropertyName,
                      enable ? std::nullopt : std::optional<std::uint32_t>(1));
    });
    // For a window of ours its own style decides the result, replacing what the property said, and
    // it is read before SetDisabled changes it.
    if (PlatformWindow *ours = FindPlatformWindow(window)) {
        wasDisabled = ours->Disabled() ? TRUE : FALSE;
        ours->SetDisabled(!enable);
    }
    return wasDisabled;
}

BOOL SystemParametersInfoA(UINT action, UINT param, void *pvParam, UINT) {
    if (action != SPI_SETSCREENSAVERRUNNING)
        return FALSE;
    return WithConnection([&](xcb_connection_t *connection, xcb_window_t root) {
        const auto previous = ReadCardinal(connection, root, SaverRunningProperty);
        // The previous state goes out before the new one is written; a root without the property
        // reports FALSE.
        if (pvParam)
            *static_cast<BOOL *>(pvParam) = previous.value_or(0) != 0 ? TRUE : FALSE;
        // A param of 0 is stored as the value 0, so the property stays on the root and is not
        // removed.
        WriteCardinal(connection, root, SaverRunningProperty, param);
    })
               ? TRUE
               : FALSE;
}
