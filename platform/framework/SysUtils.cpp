// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/framework/SysUtils.h"

#include <algorithm>
#include <charconv>

namespace {

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    // Accumulate the magnitude, which may reach 2^31 for the most negative value.
    const std::uint32_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
    std::uint32_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const auto digit = static_cast<std::uint32_t>(c - '0');
        // Tested before multiplying, so the next step cannot exceed limit or wrap. With limit
        // 2147483647 and magnitude 214748364, digit 7 gives 2147483640 / 10 = 214748364 and
        // passes; digit 8 gives 214748363 and is refused.
        if (magnitude > (limit - digit) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    // Negating while still unsigned avoids signed overflow: 0x80000000 stays the same pattern and
    // converts to -2147483648.
    return negative ? static_cast<std::int32_t>(0u - magnitude)
                    : static_cast<std::int32_t>(magnitude);
}

} // namespace

std::string Format(std::string_view pattern, std::string_view argument) {
    std::string result;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // The argument is not scanned again, so a "%s" inside it survives. A "%" before another
        // character, or at the end, is copied as it stands.
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's') {
            result += argument;
            ++i;
        } else {
            result += pattern[i];
        }
    }
    return result;
}

std::optional<std::int32_t> TryHexToInt(std::string_view digits) {
    if (digits.empty())
        return std::nullopt;
    std::uint32_t value = 0;
    const char *end = digits.data() + digits.size();
    // Parsing into an unsigned value lets FFFFFFFF through, which becomes -1. Stopping before end
    // means a stray character, so the whole text is refused.
    const auto [stop, error] = std::from_chars(digits.data(), end, value, 16);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> TryStrToInt(std::string_view text) {
    // Text of spaces alone makes the search return npos; min cuts that to the text's size, since
    // removing more than that is undefined.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    if (!text.empty() && text.front() == '$')
        return TryHexToInt(text.substr(1));
    return ParseDecimal(text);
}

std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback) {
    return TryStrToInt(text).value_or(fallback);
}

std::string IntToStr(std::int32_t value) {
    return std::to_string(value);
}
