// SPDX-License-Identifier: GPL-2.0-or-later
// The REGEDIT4 reader on any text: it either refuses it with a ToolError or
// yields sections that write out and read back to the same sections.
#include "tools/reg/Regedit4.h"
#include "tools/reg/ToolError.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::vector<regtool::KeySection> sections;
    try {
        sections = regtool::ReadRegedit4({reinterpret_cast<const char *>(data), size});
    } catch (const regtool::ToolError &) {
        return 0;
    }
    std::string written;
    try {
        written = regtool::WriteRegedit4(sections);
    } catch (const regtool::ToolError &) {
        return 0; // names with line breaks have no written form
    }
    if (regtool::ReadRegedit4(written) != sections)
        __builtin_trap();
    return 0;
}
