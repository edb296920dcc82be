// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The command line of the display program that the X screen-saver daemon
// starts: the window to draw in, given as -window-id ID or, with -root, by
// the daemon's XSCREENSAVER_WINDOW. The desktop's own root window is never
// drawn in: nothing would end a run there but a signal.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class HackRequest { Draw, Help, Version };

struct HackArguments {
    HackRequest request = HackRequest::Draw;
    // The window to draw in; 0 only for Help and Version.
    std::uint32_t window = 0;
};

// Reads the words after the program name and the value of
// XSCREENSAVER_WINDOW (null when it is unset). -window-id wins over the
// variable. Throws std::invalid_argument, with a message of one line, for an
// unknown word, a malformed id, or no window (-root without the variable).
HackArguments ParseHackArguments(const std::vector<std::string> &words,
                                 const char *environmentWindow);

// A window id as the daemon and its users write one: decimal digits, or 0x
// and hexadecimal digits of either case; not 0 and within 32 bits.
std::optional<std::uint32_t> ReadWindowId(std::string_view text);
