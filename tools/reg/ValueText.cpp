// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/reg/ValueText.h"

#include "tools/reg/KeyName.h"
#include "tools/reg/ToolError.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace regtool {
namespace {

// Converts registry value types and data between command-line text and raw bytes, in both
// directions. One table of name and type pairs serves both ways: parsing a type name searches it
// by name, and showing a type searches it by number. The type then selects the data format, both
// when text is parsed into bytes and when bytes are shown. The parsing helpers report bad input as
// an empty optional, and ParseDataText turns that into a ToolError quoting the text.
struct NamedType {
    std::string_view name;
    DWORD type;
};

// The types that add accepts; REG_NONE is only ever shown.
constexpr std::array AddableTypes = {
    NamedType{"REG_SZ", REG_SZ}, NamedType{"REG_EXPAND_SZ", REG_EXPAND_SZ},
    NamedType{"REG_BINARY", REG_BINARY}, NamedType{"REG_DWORD", REG_DWORD}};
constexpr int BitsPerByte = 8;
constexpr int BitsPerHexDigit = 4;

std::string BadData(DWORD type, std::string_view text, std::string_view expected) {
    return "Invalid " + TypeName(type) + " data '" + std::string(text) +
           "': " + std::string(expected);
}

std::optional<DWORD> ParseDword(std::string_view text) {
    int base = 10;
    // A bare "0x" is too short for this branch, so it is read as decimal, stops at the x and is
    // rejected.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // from_chars takes no sign for an unsigned type and rejects what does
    // not fit, which is exactly the rule wanted here.
    DWORD number = 0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number, base);
    // Requiring stop to reach the end rejects trailing characters: "12z" parses 12 but stops at
    // the z.
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return number;
}

std::optional<std::vector<BYTE>> ParseHexPairs(std::string_view text) {
    // Empty text passes this check and yields empty data, so a REG_BINARY value may have no bytes.
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::vector<BYTE> data;
    data.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const auto byte = ParseHexPair(text.substr(i, 2));
        if (!byte)
            return std::nullopt;
        data.push_back(*byte);
    }
    return data;
}

} // namespace

DWORD ParseTypeName(std::string_view name) {
    for (const NamedType &known : AddableTypes)
        if (EqualsIgnoringCase(name, known.name))
            return known.type;
    throw ToolError("Invalid type '" + std::string(name) +
                    "': use REG_SZ, REG_EXPAND_SZ, REG_BINARY or REG_DWORD");
}

std::vector<BYTE> ParseDataText(DWORD type, std::string_view text) {
    switch (type) {
    case REG_BINARY:
        if (auto data = ParseHexPairs(text))
            return *data;
        throw ToolError(BadData(type, text, "give pairs of hex digits, such as 0102ff"));
    case REG_DWORD:
        if (const auto number = ParseDword(text))
            return DwordBytes(*number);
        throw ToolError(BadData(type, text, "give a number from 0 to 4294967295, or 0x and hex"));
    default: {
        std::vector<BYTE> data(text.begin(), text.end());
        data.push_back(0);
        return data;
    }
    }
}

std::string TypeName(DWORD type) {
    // REG_NONE is not in the table, so without this test it would show as REG_TYPE(0).
    if (type == REG_NONE)
        return "REG_NONE";
    for (const NamedType &known : AddableTypes)
        if (known.type == type)
            return std::string(known.name);
    return "REG_TYPE(" + std::to_string(type) + ")";
}

std::string DataText(const RegValue &value) {
    if (value.type == REG_SZ || value.type == REG_EXPAND_SZ) {
        const std::string text(value.data.begin(), value.data.end());
        // Without a NUL, find returns npos and substr keeps the whole text, so unterminated data
        // is still shown in full.
        return text.substr(0, text.find('\0'));
    }
    // A REG_DWORD of another size falls through to the hex bytes below.
    if (value.type == REG_DWORD && value.data.size() == sizeof(DWORD)) {
        // The sizeof counts the literal's NUL, so the longest result, ten characters, fits with
        // its terminator.
        char text[sizeof "0xffffffff"];
        std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(DwordFromBytes(value.data)));
        return text;
    }
    return HexBytes(value.data);
}

std::string HexBytes(const std::vector<BYTE> &data) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(data.size() * 2);
    for (const BYTE byte : data) {
        text += Digits[byte >> BitsPerHexDigit];
        text += Digits[byte & 0xF];
    }
    return text;
}

std::optional<BYTE> ParseHexPair(std::string_view pair) {
    BYTE byte = 0;
    const char *end = pair.data() + pair.size();
    const auto [stop, error] = std::from_chars(pair.data(), end, byte, 16);
    // The size test is needed because from_chars would accept a single digit such as "7".
    if (pair.size() != 2 || error != std::errc() || stop != end)
        return std::nullopt;
    return byte;
}

std::vector<BYTE> DwordBytes(DWORD number) {
    std::vector<BYTE> data(sizeof(DWORD));
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<BYTE>(number >> (BitsPerByte * i));
    return data;
}

DWORD DwordFromBytes(const std::vector<BYTE> &data) {
    DWORD number = 0;
    // Stopping at four bytes keeps the shift below 32 bits; longer data is cut off, and missing
    // high bytes count as zero.
    for (std::size_t i = 0; i < data.size() && i < sizeof(DWORD); ++i)
        number |= static_cast<DWORD>(data[i]) << (BitsPerByte * i);
    return number;
}

} // namespace regtool
