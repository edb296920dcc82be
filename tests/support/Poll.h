// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Waiting for something another process does, by asking again and again.
#include <chrono>
#include <functional>

// Checks done often until it holds; false when it still does not once limit
// has passed.
bool PollUntil(const std::function<bool()> &done, std::chrono::milliseconds limit);
