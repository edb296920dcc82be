// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The X server's own screen-saver timer (the MIT-SCREEN-SAVER extension)
// on the application's display. The server counts the time since the last
// input; what holds off savers on X11 (a client suspending the timer, a
// timeout of 0 set by `xset s off`) holds off its notices too.
#include <cstdint>
#include <functional>
#include <optional>

// Calls changed(true) when the server's saver turns on, changed(false)
// when it turns off again, from the application's event loop. False when
// no display can be reached or the server lacks the extension.
bool WatchServerSaver(std::function<void(bool on)> changed);

// Sets the server's timeout; 0 switches its saver off. The server itself
// neither blanks nor draws: turning on is only a notice.
void SetServerSaverTimeout(std::uint32_t seconds);

// All of the server's saver settings, as `xset s` sets them, so that a
// program that changed them can give them back.
struct ServerSaverSettings {
    std::int16_t Timeout = 0;
    std::int16_t Interval = 0;
    std::uint8_t PreferBlanking = 0;
    std::uint8_t AllowExposures = 0;
};
// Nothing when no display can be reached.
std::optional<ServerSaverSettings> ReadServerSaverSettings();
void WriteServerSaverSettings(const ServerSaverSettings &settings);

// Milliseconds since the last user input, as the server counts them.
std::uint32_t ServerIdleMilliseconds();

// Counts as user input: the server's saver turns off and its timer starts again.
void ResetServerIdle();
