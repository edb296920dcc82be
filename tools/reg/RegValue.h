// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A registry value as the tool moves it between the hive, the command line
// and REGEDIT4 files: the data are bytes, whatever the type says.
#include "platform/registry/Registry.h"

#include <string>
#include <vector>

namespace regtool {

struct RegValue {
    std::string name; // empty for the key's unnamed value
    DWORD type = REG_NONE;
    std::vector<BYTE> data;

    bool operator==(const RegValue &) const = default;
};

} // namespace regtool
