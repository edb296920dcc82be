// SPDX-License-Identifier: GPL-2.0-or-later
#include "idle/GivingWay.h"

std::optional<std::string> GivingWay::See(const std::string &other) {
    if (other.empty() == FOther.empty()) {
        // Another saver that follows one before it is still given way to.
        FOther = other;
        return std::nullopt;
    }
    FOther = other;
    if (Active())
        return "another screen saver runs in this session (" + FOther +
               "); this launcher gives way to it and starts no saver until it ends";
    return "the other screen saver has ended; this launcher takes over";
}
