// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Key names as the user writes them: "HKCU\..." or "HKEY_CURRENT_USER\...".
// Inside the tool a key is its path below HKEY_CURRENT_USER, empty for the
// root itself.
#include <string>
#include <string_view>

namespace regtool {

constexpr std::string_view RootKeyName = "HKEY_CURRENT_USER";

// The path below the root that text names. The root's letter case is ignored
// and one trailing backslash is allowed; an empty component, another root or
// a NUL byte is refused with a ToolError.
std::string ParseKeyName(std::string_view text);

// The name that the tool prints and writes for a path below the root.
std::string FullKeyName(std::string_view path);

// parent\name, or name alone below the root.
std::string JoinKeyPath(std::string_view parent, std::string_view name);

// ASCII letters compared without regard to case, as the hive compares names.
bool EqualsIgnoringCase(std::string_view left, std::string_view right);

} // namespace regtool
