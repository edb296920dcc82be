// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "saver/SettingsStore.h"

#include <ostream>

// How a failed expectation shows a set of settings.
inline void PrintTo(const SaverSettings &s, std::ostream *out) {
    *out << "{" << s.Distance << ", " << s.Speed << ", " << s.Trails << ", " << s.EraseBkgd
         << ", \"" << s.FileName << "\"}";
}
