// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The inhibitions that programs hold over the session bus: while any is
// held, the saver does not start on idle. Each has a cookie, which only its
// holder may hand back, and all of a holder's end when it leaves the bus.
#include <cstdint>
#include <string>
#include <vector>

struct Inhibition {
    std::uint32_t Cookie = 0;
    // The holder's unique bus name.
    std::string Caller;
    std::string Application;
    std::string Reason;
};

class Inhibitions {
public:
    // Answers the new inhibition's cookie, never 0 and never one in use.
    std::uint32_t Add(const std::string &caller, const std::string &application,
                      const std::string &reason);
    // False when the caller holds no inhibition with that cookie.
    bool Remove(const std::string &caller, std::uint32_t cookie);
    void RemoveCaller(const std::string &caller);

    bool Held() const { return !FHeld.empty(); }
    const std::vector<Inhibition> &All() const { return FHeld; }

private:
    std::vector<Inhibition> FHeld;
    std::uint32_t FLastCookie = 0;
};
