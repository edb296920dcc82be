// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// One screen saver per session: while the desktop runs another one, the
// launcher gives way to it (starts nothing, leaves the X server's saver
// settings alone) and takes over when it has gone.
#include <optional>
#include <string>

class GivingWay {
public:
    // Takes the other saver now seen (empty: none); answers what the
    // launcher says about it: once when it starts giving way, once when it
    // takes over, nothing when the answer has not changed.
    std::optional<std::string> See(const std::string &other);

    bool Active() const { return !FOther.empty(); }
    // The saver given way to; empty while none runs.
    const std::string &Other() const { return FOther; }

private:
    std::string FOther;
};
