// SPDX-License-Identifier: GPL-2.0-or-later
#include "idle/Inhibitions.h"

#include <algorithm>

// Keeps the held inhibitions in one list, in the order they came. The last cookie given out is
// remembered apart from the list, so a removed inhibition's cookie does not come back until the
// 32-bit count has wrapped round.
std::uint32_t Inhibitions::Add(const std::string &caller, const std::string &application,
                               const std::string &reason) {
    const auto inUse = [this](std::uint32_t cookie) {
        return std::any_of(FHeld.begin(), FHeld.end(),
                           [cookie](const Inhibition &held) { return held.Cookie == cookie; });
    };
    // After wrapping round, skip 0 and the cookies still held.
    do
        ++FLastCookie;
    while (FLastCookie == 0 || inUse(FLastCookie));
    FHeld.push_back(Inhibition{FLastCookie, caller, application, reason});
    return FLastCookie;
}

bool Inhibitions::Remove(const std::string &caller, std::uint32_t cookie) {
    // Both must match, so a caller cannot end another's inhibition by naming its cookie.
    const auto found = std::find_if(FHeld.begin(), FHeld.end(), [&](const Inhibition &held) {
        return held.Cookie == cookie && held.Caller == caller;
    });
    if (found == FHeld.end())
        return false;
    FHeld.erase(found);
    return true;
}

void Inhibitions::RemoveCaller(const std::string &caller) {
    std::erase_if(FHeld, [&](const Inhibition &held) { return held.Caller == caller; });
}
