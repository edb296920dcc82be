// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// How soon a saver that failed is started again. A failure after a
// reasonable run is answered at once, so that a crash never leaves the
// desktop uncovered; a saver that keeps failing soon after each start is
// started again at most once per MinRestartSpacing.
#include <chrono>

class RestartPacing {
public:
    using Duration = std::chrono::milliseconds;

    // A run shorter than this counts as failing at once.
    static constexpr Duration QuickFailure{3000};
    // Quick failures in a row that are still answered at once.
    static constexpr int ImmediateRetries = 3;
    static constexpr Duration MinRestartSpacing{1000};

    // The wait before the next start, given how long the failed run lasted.
    Duration AfterFailure(Duration ranFor);
    // The saver ended well, or was ended on purpose: the count starts again.
    void Reset() { FQuickFailures = 0; }

private:
    int FQuickFailures = 0;
};
