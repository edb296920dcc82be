// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/reg/KeyName.h"
#include "tools/reg/Regedit4.h"
#include "tools/reg/ToolError.h"
#include "tools/reg/ValueText.h"

#include <algorithm>
#include <cstdio>

namespace regtool {
namespace {

// Hex lists break before a line would pass this column, as regedit files do.
constexpr std::size_t WrapColumn = 76;
// Counts towards the column limit; the reader trims it away when it joins the lines.
constexpr char ContinuationIndent[] = "  ";

// The reader splits at LF before it looks at quotes, and the format has no escape for a line
// break, so such names have to be refused.
bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// The counterpart of ReadQuoted: C:\A is written as "C:\\A".
std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

// REG_SZ reads back as text plus one NUL, so only such data may be written as
// text; anything else would not come back byte for byte.
bool IsPlainText(const RegValue &value) {
    if (value.type != REG_SZ || value.data.empty() || value.data.back() != 0)
        return false;
    // The last byte is the closing NUL, known to exist from the test above, and is left out of the
    // search; a NUL before it would make the text form lossy.
    return std::none_of(value.data.begin(), value.data.end() - 1,
                        [](BYTE b) { return b == 0 || b == '\r' || b == '\n'; });
}

std::string HexPrefix(DWORD type) {
    if (type == REG_BINARY)
        return "hex:";
    // The sample literal has the eight digits of the largest type, and its sizeof includes the
    // NUL, so the longest prefix fits.
    char prefix[sizeof "hex(ffffffff):"];
    std::snprintf(prefix, sizeof prefix, "hex(%x):", static_cast<unsigned>(type));
    return prefix;
}

// line holds the start of the value line; the bytes follow, wrapped.
void AppendHexList(std::string &text, std::string line, const std::vector<BYTE> &data) {
    // Set once the start of the line has been followed by a byte. Until then no break is made, so
    // a very long value name does not leave a first line without bytes.
    bool lineHasBytes = false;
    for (std::size_t i = 0; i < data.size(); ++i) {
        char piece[sizeof "ff,"];
        // The last byte gets no comma, as the reader would take one as the start of another byte.
        std::snprintf(piece, sizeof piece, i + 1 < data.size() ? "%02x," : "%02x",
                      static_cast<unsigned>(data[i]));
        const std::size_t pieceSize = std::char_traits<char>::length(piece);
        // One column stays free for the continuation backslash.
        if (lineHasBytes && line.size() + pieceSize + 1 > WrapColumn) {
            // A continuation line takes 24 bytes: 2 columns of indent and 24 times 3 make 74, and
            // the backslash makes 75. A 25th byte would pass 76.
            text += line + "\\\n";
            line = ContinuationIndent;
        }
        line += piece;
        lineHasBytes = true;
    }
    // Empty data come here directly and leave the bare prefix, which the reader takes as no bytes.
    text += line + '\n';
}

void AppendValue(std::string &text, const RegValue &value, std::string_view keyPath) {
    if (HasLineBreak(value.name))
        throw ToolError("Cannot export value '" + value.name + "' of key " + FullKeyName(keyPath) +
                        ": its name contains a line break");
    // A value really named @ is written in quotes and so stays distinct from the unnamed one.
    const std::string name = value.name.empty() ? "@" : Quoted(value.name);
    // The short forms come first and are used only where they keep every byte. A REG_SZ without
    // its closing NUL, or a REG_DWORD of three bytes, falls through to the hex form with its type.
    if (IsPlainText(value)) {
        text += name + '=' +
                Quoted(std::string_view(reinterpret_cast<const char *>(value.data.data()),
                                        value.data.size() - 1)) +
                '\n';
    } else if (value.type == REG_DWORD && value.data.size() == sizeof(DWORD)) {
        char number[sizeof "dword:ffffffff"];
        // Padded to eight digits, so 10 is written as dword:0000000a.
        std::snprintf(number, sizeof number, "dword:%08x",
                      static_cast<unsigned>(DwordFromBytes(value.data)));
        text += name + '=' + number + '\n';
    } else {
        AppendHexList(text, name + '=' + HexPrefix(value.type), value.data);
    }
}

} // namespace

std::string WriteRegedit4(const std::vector<KeySection> &sections) {
    std::string text = "REGEDIT4\n\n";
    for (const KeySection &section : sections) {
        if (HasLineBreak(section.path))
            throw ToolError("Cannot export key " + FullKeyName(section.path) +
                            ": its name contains a line break");
        // Written for a section without values too, so the key itself is not lost from the file.
        text += '[' + FullKeyName(section.path) + "]\n";
        for (const RegValue &value : section.values)
            AppendValue(text, value, section.path);
        text += '\n';
    }
    return text;
}

} // namespace regtool
