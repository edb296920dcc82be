// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Waiting for something another process or the UI thread's events do, by
// asking again and again.
#include <chrono>
#include <functional>
#include <string>

// Checks done often until it holds; false when it still does not once limit
// has passed.
bool PollUntil(const std::function<bool()> &done, std::chrono::milliseconds limit);

// PollUntil, serving the UI thread's pending events before each check.
bool ServeUntil(const std::function<bool()> &done, std::chrono::milliseconds limit);

// The first line another process writes to descriptor fd, without its
// newline; empty when the writer closes its end or deadline passes first.
std::string ReadLineBefore(int fd, std::chrono::steady_clock::time_point deadline);
