// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/support/Poll.h"

#include <QCoreApplication>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

// Waits with limits taken from the steady clock, which changes to the system time do not move.
// PollUntil checks, sleeps and checks again, and ServeUntil reuses it with Qt's events run before
// each check; ReadLineBefore blocks in poll() instead.
constexpr auto PollPeriod = std::chrono::milliseconds(10);

} // namespace

bool PollUntil(const std::function<bool()> &done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition comes before the deadline, so even a limit of zero gets one check.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(PollPeriod);
    }
    return true;
}

bool ServeUntil(const std::function<bool()> &done, std::chrono::milliseconds limit) {
    return PollUntil(
        [&done] {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            return done();
        },
        limit);
}

std::string ReadLineBefore(int fd, std::chrono::steady_clock::time_point deadline) {
    std::string line;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{fd, POLLIN, 0};
        const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The cast rounds down, so with 0.4 ms left the extra millisecond avoids spinning on a
        // zero timeout.
        if (poll(&ready, 1, static_cast<int>(remaining.count()) + 1) <= 0)
            continue;
        char c = 0;
        // Reading single bytes leaves whatever follows the newline in the descriptor for a later
        // reader.
        if (read(fd, &c, 1) != 1)
            return std::string();
        if (c == '\n')
            return line;
        line += c;
    }
    return std::string();
}
