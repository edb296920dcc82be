// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The one failure of the registry tool: its message becomes the single line
// on standard error, and the tool exits with code 1.
#include <stdexcept>

namespace regtool {

class ToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace regtool
