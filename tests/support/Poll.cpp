// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/support/Poll.h"

#include <thread>

namespace {

constexpr auto PollPeriod = std::chrono::milliseconds(10);

} // namespace

bool PollUntil(const std::function<bool()> &done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(PollPeriod);
    }
    return true;
}
