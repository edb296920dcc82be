// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The command line of the display program that the X screen-saver daemon
// starts: the window to draw in, given as -window-id ID or, with -root, by
// the daemon's XSCREENSAVER_WINDOW; or -window, a window of the program's
// own, for a run by hand. The desktop's own root window is never drawn in:
// nothing would end a run there but a signal.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class HackRequest { Draw, DrawInOwnWindow, Help, Version };

struct HackArguments {
    HackRequest request = HackRequest::Draw;
    // The window to draw in for Draw; 0 for the other requests.
    std::uint32_t window = 0;
    // The X display given by -display; empty: the environment's.
    std::string display;
};

// Reads the words after the program name and the value of
// XSCREENSAVER_WINDOW (null when it is unset). Every option may be written
// with one dash or two, as the daemon passes them with two. -window-id wins
// over -window, and -window over the variable. The daemon's common options
// that do not apply to this program (-fps, -install, -visual NAME, ...) are
// accepted and ignored. Throws std::invalid_argument, with a message of one
// line, for an unknown word, a malformed id, or no window (-root without
// the variable).
HackArguments ParseHackArguments(const std::vector<std::string> &words,
                                 const char *environmentWindow);

// A window id as the daemon and its users write one: decimal digits, or 0x
// and hexadecimal digits of either case; not 0 and within 32 bits.
std::optional<std::uint32_t> ReadWindowId(std::string_view text);
