// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Integers as the Windows file formats store them, low byte first, read
// from bytes at any alignment whatever the machine's own byte order.
#include <cstdint>

inline std::uint16_t ReadU16(const std::uint8_t *at) {
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

inline std::uint32_t ReadU32(const std::uint8_t *at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}
