// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The X server's saver timeout, which decides when the desktop counts as
// idle: set to the stored wait only while the launcher has a saver to start
// on idle, and otherwise given back as the launcher found it, so that what
// the desktop or the user set stays theirs.
#include "platform/session/ServerSaver.h"

#include <cstdint>
#include <optional>

class ServerTimeout {
public:
    // wanted: a saver is chosen, starts on idle, and no other saver runs.
    // The timeout is set when it becomes wanted and when the wait changes,
    // and only then, so that `xset s off` holds until the next change.
    void Apply(bool wanted, std::uint32_t seconds);
    // Gives back what was found, when the timeout is the launcher's.
    void Release();

private:
    std::optional<ServerSaverSettings> FFound;
    std::uint32_t FSet = 0;
};
