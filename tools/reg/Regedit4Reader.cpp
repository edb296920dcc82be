// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/reg/KeyName.h"
#include "tools/reg/Regedit4.h"
#include "tools/reg/ToolError.h"
#include "tools/reg/ValueText.h"

#include <charconv>

namespace regtool {
namespace {

// Reads REGEDIT4 text into key sections in one pass. ReadRegedit4 splits the text into lines,
// joins continued ones, and sends each to ReadHeaderLine, which starts a section, or to
// ReadValueLine, whose value joins the section started last. The helpers throw LineError without
// knowing where they are; ReadRegedit4 catches it and adds the line number. An error ends the
// whole read, so no partial list is returned.
constexpr std::string_view Header = "REGEDIT4";
constexpr std::string_view DwordPrefix = "dword:";
constexpr std::string_view BinaryPrefix = "hex:";
constexpr std::string_view TypedHexPrefix = "hex(";
constexpr std::size_t MaxHexDigitsOfDword = 8;

// A bad line: the message names its number, counted from 1.
struct LineError {
    // Holds the reason alone; ReadRegedit4 puts "line N: " before it.
    std::string message;
};

// Spaces and tabs inside the text stay: "  a b " gives "a b". Once a first other character is
// found, a last one exists too, so the second search cannot fail.
std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The file's lines, without their LF or CRLF ends.
std::vector<std::string_view> SplitLines(std::string_view text) {
    // The lines are views into text, which must outlive them. A final LF adds no empty line: "a\n"
    // is one line, while "a\n\nb" is three.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

// A quoted name or text starting at text[pos]; pos ends after its closing quote.
std::string ReadQuoted(std::string_view text, std::size_t &pos) {
    std::string result;
    // The first step skips the opening quote. For "a\"b"= the result is a"b and pos stops at the
    // equals sign.
    for (++pos; pos < text.size(); ++pos) {
        char c = text[pos];
        if (c == '"') {
            ++pos;
            return result;
        }
        if (c == '\\') {
            // The end is tested before text[pos] is read, as the backslash may be the last
            // character.
            if (++pos == text.size() || (text[pos] != '\\' && text[pos] != '"'))
                throw LineError{"a backslash in quotes must be followed by \\ or \""};
            c = text[pos];
        }
        result += c;
    }
    throw LineError{"a closing quote is missing"};
}

// One to eight hex digits, the whole text.
DWORD ReadHexNumber(std::string_view text, std::string_view what) {
    DWORD number = 0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number, 16);
    // The conversion alone would accept the leading digits of a longer text: "0x1" reads as 0 and
    // stops at the x, so stop must be the end. The length limit also refuses extra leading zeros,
    // as in "000000001".
    if (text.empty() || text.size() > MaxHexDigitsOfDword || error != std::errc() || stop != end)
        throw LineError{"bad " + std::string(what) + " '" + std::string(text) + "'"};
    return number;
}

// Comma-separated pairs of hex digits; the empty text is no bytes.
std::vector<BYTE> ReadHexList(std::string_view text) {
    std::vector<BYTE> data;
    if (text.empty())
        return data;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        // In "01,02" the first piece runs from 0 to the comma at 2 and the next starts at 3.
        // Without a further comma the count is huge, and substr cuts it to the rest of the text.
        const auto byte = ParseHexPair(text.substr(start, comma - start));
        if (!byte)
            throw LineError{"hex data must be pairs of hex digits separated by commas"};
        data.push_back(*byte);
        if (comma == std::string_view::npos)
            return data;
        start = comma + 1;
    }
}

RegValue ReadValueLine(std::string_view line) {
    RegValue value;
    std::size_t pos = 0;
    if (line[0] == '@')
        pos = 1;
    else if (line[0] == '"')
        value.name = ReadQuoted(line, pos);
    else
        throw LineError{"expected [key], a quoted value name or @"};
    // A quoted name can hold any byte of the file, but the registry calls take names as C strings
    // and would stop at the NUL.
    if (value.name.find('\0') != std::string::npos)
        throw LineError{"a value name contains a NUL byte"};
    if (pos == line.size() || line[pos] != '=')
        throw LineError{"'=' must follow the value name"};
    // No blanks are skipped around the equals sign, and the prefixes tested below must be in lower
    // case.
    const std::string_view data = line.substr(pos + 1);
    if (data.starts_with('"')) {
        std::size_t end = 0;
        const std::string text = ReadQuoted(data, end);
        if (end != data.size())
            throw LineError{"nothing may follow the closing quote"};
        value.type = REG_SZ;
        value.data.assign(text.begin(), text.end());
        // The file leaves out the closing NUL, so it is added here: "ab" becomes 61 62 00, and ""
        // becomes a single zero byte.
        value.data.push_back(0);
    } else if (data.starts_with(DwordPrefix)) {
        value.type = REG_DWORD;
        value.data = DwordBytes(ReadHexNumber(data.substr(DwordPrefix.size()), "dword"));
    } else if (data.starts_with(BinaryPrefix)) {
        value.type = REG_BINARY;
        value.data = ReadHexList(data.substr(BinaryPrefix.size()));
    } else if (data.starts_with(TypedHexPrefix)) {
        const std::size_t close = data.find("):");
        if (close == std::string_view::npos)
            throw LineError{"hex( must be followed by a type and ):"};
        const std::size_t typeStart = TypedHexPrefix.size();
        // In hex(7):61,00,00 the closing mark is found at 5, so the type is the one character at 4
        // and the bytes start at 7.
        value.type = ReadHexNumber(data.substr(typeStart, close - typeStart), "type");
        value.data = ReadHexList(data.substr(close + 2));
    } else {
        throw LineError{"the data must be \"text\", dword:, hex: or hex(type):"};
    }
    return value;
}

std::string ReadHeaderLine(std::string_view line) {
    if (!line.ends_with(']'))
        throw LineError{"a key line must end with ]"};
    // The caller has seen the opening bracket, so a line that also ends in ] has at least two
    // characters and the length cannot wrap below zero.
    const std::string_view name = line.substr(1, line.size() - 2);
    if (name.starts_with('-'))
        throw LineError{"deleting keys is not supported"};
    // The error is rethrown as a LineError so that a bad key name is reported with its line number
    // too.
    try {
        return ParseKeyName(name);
    } catch (const ToolError &error) {
        throw LineError{error.what()};
    }
}

} // namespace

std::vector<KeySection> ReadRegedit4(std::string_view text) {
    const std::vector<std::string_view> lines = SplitLines(text);
    if (lines.empty() || Trim(lines[0]) != Header)
        throw ToolError("line 1: the file must begin with the line " + std::string(Header));
    std::vector<KeySection> sections;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // Taken before continuation lines move i, so an error in a wrapped hex list names the line
        // where the value starts.
        const std::size_t lineNumber = i + 1;
        std::string line(Trim(lines[i]));
        // Comments are dropped before lines are joined, so a comment that ends in a backslash does
        // not swallow the line after it.
        if (line.empty() || line[0] == ';')
            continue;
        // Only hex lists end in a backslash: quoted texts end in a quote.
        while (line.ends_with('\\') && i + 1 < lines.size()) {
            // The backslash goes and the next line is added without its indentation: "hex:01,\"
            // and "  02" become "hex:01,02". On the last line of the file there is nothing to
            // join, and the backslash stays.
            line.pop_back();
            line += Trim(lines[++i]);
        }
        try {
            if (line[0] == '[')
                sections.push_back(KeySection{ReadHeaderLine(line), {}});
            else if (sections.empty())
                throw LineError{"a value comes before the first [key] line"};
            else
                sections.back().values.push_back(ReadValueLine(line));
        } catch (const LineError &error) {
            throw ToolError("line " + std::to_string(lineNumber) + ": " + error.message);
        }
    }
    return sections;
}

} // namespace regtool
