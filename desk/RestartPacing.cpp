// SPDX-License-Identifier: GPL-2.0-or-later
#include "desk/RestartPacing.h"

#include <algorithm>

RestartPacing::Duration RestartPacing::AfterFailure(Duration ranFor) {
    if (ranFor >= QuickFailure) {
        FQuickFailures = 0;
        return Duration::zero();
    }
    ++FQuickFailures;
    if (FQuickFailures <= ImmediateRetries)
        return Duration::zero();
    // The run itself counts towards the spacing between two starts.
    return std::max(Duration::zero(), MinRestartSpacing - ranFor);
}
