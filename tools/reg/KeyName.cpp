// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/reg/KeyName.h"

#include "tools/reg/ToolError.h"

#include <algorithm>

namespace regtool {
namespace {

// Turns the key names a user types into paths below the root and back into full names.
// ParseKeyName checks the root and drops it, FullKeyName puts it back, and JoinKeyPath supplies
// the backslash between two parts. An empty path stands for the root throughout, so the functions
// that build names treat it apart.
constexpr std::string_view RootAbbreviation = "HKCU";

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool EqualsIgnoringCase(std::string_view left, std::string_view right) {
    return std::ranges::equal(left, right,
                              [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
}

std::string ParseKeyName(std::string_view text) {
    std::string_view name = text;
    // Just one backslash goes: "hkcu\Software\" gives "Software" and "HKCU\" gives the empty path,
    // but "HKCU\\" still has an empty path after its separator and is refused below.
    if (name.ends_with('\\'))
        name.remove_suffix(1);
    const std::size_t separator = name.find('\\');
    const std::string_view root = name.substr(0, separator);
    if (!EqualsIgnoringCase(root, RootAbbreviation) && !EqualsIgnoringCase(root, RootKeyName))
        throw ToolError("Invalid key '" + std::string(text) + "': it must begin with " +
                        std::string(RootAbbreviation) + " or " + std::string(RootKeyName));
    if (separator == std::string_view::npos)
        return std::string();
    const std::string_view path = name.substr(separator + 1);
    const bool emptyComponent = path.empty() || path.starts_with('\\') || path.ends_with('\\') ||
                                path.find("\\\\") != std::string_view::npos;
    if (emptyComponent)
        throw ToolError("Invalid key '" + std::string(text) + "': a key name is empty");
    // RegKey passes paths on as C strings, where a NUL would cut the name short and address
    // another key.
    if (path.find('\0') != std::string_view::npos)
        throw ToolError("Invalid key '" + std::string(text) + "': a key name contains a NUL byte");
    return std::string(path);
}

std::string FullKeyName(std::string_view path) {
    return path.empty() ? std::string(RootKeyName) : JoinKeyPath(RootKeyName, path);
}

std::string JoinKeyPath(std::string_view parent, std::string_view name) {
    if (parent.empty())
        return std::string(name);
    std::string path(parent);
    path += '\\';
    path += name;
    return path;
}

} // namespace regtool
