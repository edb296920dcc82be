// SPDX-License-Identifier: GPL-2.0-or-later
#include "hack/HackArguments.h"

#include <charconv>
#include <stdexcept>

namespace {

// Turns the command line into a request and a window id, or an exception whose message names the
// source of a bad id. ParseHackArguments first walks the words, only noting -root and the given
// id, and chooses the window after the loop, so the order of those options does not matter.
// ReadWindowId does the number reading for both sources.
std::uint32_t WindowIdOrThrow(std::string_view text, std::string_view source) {
    if (const auto window = ReadWindowId(text))
        return *window;
    throw std::invalid_argument(std::string(source) + " is not a window id: '" + std::string(text) +
                                "'");
}

} // namespace

std::optional<std::uint32_t> ReadWindowId(std::string_view text) {
    int base = 10;
    // std::from_chars does not accept the prefix itself, even in base 16. A bare "0x" stays
    // decimal and is refused at its x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint32_t window = 0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, window, base);
    // Parsing stops without an error at the first foreign character, so "12ab" would pass as 12 if
    // the end were not compared.
    if (error != std::errc() || stop != end || window == 0)
        return std::nullopt;
    return window;
}

HackArguments ParseHackArguments(const std::vector<std::string> &words,
                                 const char *environmentWindow) {
    HackArguments arguments;
    bool root = false;
    std::optional<std::uint32_t> given;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string &word = words[i];
        // Help and version return at once, so later words go unchecked, while a bad word before
        // them still throws.
        if (word == "--help") {
            arguments.request = HackRequest::Help;
            return arguments;
        }
        if (word == "--version") {
            arguments.request = HackRequest::Version;
            return arguments;
        }
        if (word == "-root") {
            root = true;
        } else if (word == "-window-id") {
            if (given)
                throw std::invalid_argument("-window-id is given twice");
            if (i + 1 == words.size())
                throw std::invalid_argument("-window-id needs a window id");
            // The increment consumes the id, so the loop does not meet it as an unknown word.
            given = WindowIdOrThrow(words[++i], "-window-id");
        } else {
            throw std::invalid_argument("unknown argument '" + word + "'");
        }
    }
    // The variable is used even without -root, and is not examined at all when -window-id is
    // given, so a malformed one does no harm then.
    if (given)
        arguments.window = *given;
    else if (environmentWindow)
        arguments.window = WindowIdOrThrow(environmentWindow, "XSCREENSAVER_WINDOW");
    else if (root)
        throw std::invalid_argument("-root draws into the window that the screen-saver daemon "
                                    "names in XSCREENSAVER_WINDOW, which is not set; "
                                    "give -window-id ID instead");
    else
        throw std::invalid_argument("no window to draw in: give -window-id ID, or -root "
                                    "as the screen-saver daemon does");
    return arguments;
}
