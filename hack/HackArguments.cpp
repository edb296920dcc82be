// SPDX-License-Identifier: GPL-2.0-or-later
#include "hack/HackArguments.h"

#include <algorithm>
#include <charconv>
#include <span>
#include <stdexcept>

namespace {

// Options of the daemon's display programs that choose what this program
// does not offer: a frame rate display, colour maps and visuals, the second
// window of a pair, a monochrome look.
constexpr std::string_view IgnoredOptions[] = {"-fps",       "-no-fps", "-install",
                                               "-noinstall", "-mono",   "-pair"};
// These must be known apart from the others so that their value is skipped with them; otherwise it
// would be refused as an unknown argument. Both lists use the single-dash spelling that OneDash
// leaves.
constexpr std::string_view IgnoredOptionsWithValue[] = {"-visual"};

bool IsOneOf(std::string_view word, std::span<const std::string_view> names) {
    return std::find(names.begin(), names.end(), word) != names.end();
}

// "--root" and "-root" are one option; a lone "--" stays what it is.
std::string_view OneDash(std::string_view word) {
    // Takes off one dash at most, so "---root" becomes "--root" and matches no option. The result
    // still points into the caller's string.
    if (word.size() > 2 && word.starts_with("--"))
        word.remove_prefix(1);
    return word;
}

// The source goes into the message, to tell a bad option from a bad environment variable.
std::uint32_t WindowIdOrThrow(std::string_view text, std::string_view source) {
    if (const auto window = ReadWindowId(text))
        return *window;
    throw std::invalid_argument(std::string(source) + " is not a window id: '" + std::string(text) +
                                "'");
}

} // namespace

std::optional<std::uint32_t> ReadWindowId(std::string_view text) {
    int base = 10;
    // A bare "0x" is not taken as a prefix; it is read as decimal and refused at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint32_t window = 0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, window, base);
    // The whole text must be a number from 1 to 4294967295: "0x1A" gives 26, while an empty text,
    // "12abc", "-5", 4294967296 and 0 give nothing. In X11 the id 0 means no window.
    if (error != std::errc() || stop != end || window == 0)
        return std::nullopt;
    return window;
}

// Reads all the words first and picks the window afterwards, so the order of the window options
// does not matter.
HackArguments ParseHackArguments(const std::vector<std::string> &words,
                                 const char *environmentWindow) {
    HackArguments arguments;
    bool root = false;
    bool ownWindow = false;
    std::optional<std::uint32_t> given;
    // Moves the loop's own index onto the value, so the loop goes on behind it. The value is taken
    // as it stands, even if it looks like an option: "-display -root" names a display "-root".
    const auto valueOf = [&](std::size_t &i, std::string_view option) -> const std::string & {
        if (i + 1 == words.size())
            throw std::invalid_argument(std::string(option) + " needs a value");
        return words[++i];
    };
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = OneDash(words[i]);
        // Returns at once, so mistakes after -help go unnoticed, while those before it have
        // already thrown.
        if (word == "-help") {
            arguments.request = HackRequest::Help;
            return arguments;
        }
        if (word == "-version") {
            arguments.request = HackRequest::Version;
            return arguments;
        }
        if (word == "-root") {
            root = true;
        } else if (word == "-window") {
            ownWindow = true;
        } else if (word == "-window-id") {
            if (given)
                throw std::invalid_argument("-window-id is given twice");
            given = WindowIdOrThrow(valueOf(i, word), "-window-id");
        } else if (word == "-display") {
            arguments.display = valueOf(i, word);
        } else if (IsOneOf(word, IgnoredOptionsWithValue)) {
            // The value is dropped, but a missing one still throws.
            valueOf(i, word);
        } else if (!IsOneOf(word, IgnoredOptions)) {
            throw std::invalid_argument("unknown argument '" + words[i] + "'");
        }
    }
    // An explicit id wins over -window, and -window over the environment, whose variable is then
    // not even read as a number. The variable counts without -root as well; when set but empty, it
    // throws.
    if (given)
        arguments.window = *given;
    else if (ownWindow)
        arguments.request = HackRequest::DrawInOwnWindow;
    else if (environmentWindow)
        arguments.window = WindowIdOrThrow(environmentWindow, "XSCREENSAVER_WINDOW");
    else if (root)
        throw std::invalid_argument("-root draws into the window that the screen-saver daemon "
                                    "names in XSCREENSAVER_WINDOW, which is not set; "
                                    "give -window-id ID or -window instead");
    else
        throw std::invalid_argument("no window to draw in: give -window-id ID, -window for a "
                                    "window of its own, or -root as the screen-saver daemon does");
    return arguments;
}
