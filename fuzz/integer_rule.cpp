// SPDX-License-Identifier: GPL-2.0-or-later
// Differential fuzzing of the registry's integer rule against a reading
// built on std::from_chars, plus the round trip of what the writer stores.
#include "platform/framework/Registry.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

namespace {

// Reads the input with RegIniTextToInt and traps when the result differs from Reference's.
// Reference knows two forms, hexadecimal after $ or 0x and signed decimal, and returns nullopt
// where the rule must fall back to the caller's default. AllOf checks the digits before
// std::from_chars sees them, and refuses an empty text so that a lone sign or $ is not a number.
bool AllOf(std::string_view text, bool (*accepted)(char)) {
    for (char c : text)
        if (!accepted(c))
            return false;
    return !text.empty();
}

std::optional<std::int32_t> Reference(std::string text) {
    // This looks at the very start, before spaces are skipped: "0x10" becomes "$10", but " 0x10"
    // keeps its x and fails as decimal.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text = "$" + text.substr(2);
    std::string_view rest = text;
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    if (!rest.empty() && rest.front() == '$') {
        rest.remove_prefix(1);
        if (!AllOf(rest, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }))
            return std::nullopt;
        // Leading zeros go first so that the length test counts significant digits: $0000000FF is
        // valid, nine digits without a leading zero are not.
        while (rest.size() > 1 && rest.front() == '0')
            rest.remove_prefix(1);
        if (rest.size() > 8)
            return std::nullopt;
        std::uint32_t bits = 0;
        std::from_chars(rest.data(), rest.data() + rest.size(), bits, 16);
        // The 32 bits are kept as they are, so $FFFFFFFF reads as -1.
        return static_cast<std::int32_t>(bits);
    }
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    if (!AllOf(rest, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    while (rest.size() > 1 && rest.front() == '0')
        rest.remove_prefix(1);
    // Ten digits fit easily in 64 bits, which leaves the exact limits to the range test below;
    // -2147483648 passes, 2147483648 does not.
    if (rest.size() > 10)
        return std::nullopt;
    std::int64_t magnitude = 0;
    std::from_chars(rest.data(), rest.data() + rest.size(), magnitude);
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    // Two different defaults tell a refused text from one that really reads as 0 or 1.
    const std::int32_t withZero = RegIniTextToInt(text, 0);
    const std::int32_t withOne = RegIniTextToInt(text, 1);
    const std::optional<std::int32_t> expected = Reference(text);
    if (expected ? withZero != *expected || withOne != *expected : withZero != 0 || withOne != 1)
        __builtin_trap();
    // Whatever is read must survive being written and read again.
    if (expected && RegIniTextToInt(IntToStr(*expected), ~*expected) != *expected)
        __builtin_trap();
    return 0;
}
