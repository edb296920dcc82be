// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Value types and data as text: the /t and /d arguments of add, and the
// TYPE and DATA columns of query.
#include "tools/reg/RegValue.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace regtool {

// The type that a /t argument names (letter case ignored): REG_SZ,
// REG_EXPAND_SZ, REG_BINARY or REG_DWORD; anything else is a ToolError.
DWORD ParseTypeName(std::string_view name);

// The data that a /d argument gives for a value of that type: text and one
// NUL for the string types, hex digit pairs for REG_BINARY, a decimal or
// 0x-prefixed hexadecimal number within 32 bits for REG_DWORD. Bad data is a
// ToolError.
std::vector<BYTE> ParseDataText(DWORD type, std::string_view text);

// The TYPE column of query: the name of a known type, else REG_TYPE(n).
std::string TypeName(DWORD type);

// The DATA column of query: the string types up to their first NUL, a 4-byte
// REG_DWORD as 0x followed by lower-case hex, anything else as hex bytes.
std::string DataText(const RegValue &value);

// Contiguous upper-case hex digit pairs.
std::string HexBytes(const std::vector<BYTE> &data);

// The byte that exactly two hex digits (either case) stand for, or nothing.
std::optional<BYTE> ParseHexPair(std::string_view pair);

// A 4-byte REG_DWORD's data, least significant byte first.
std::vector<BYTE> DwordBytes(DWORD number);
DWORD DwordFromBytes(const std::vector<BYTE> &data);

} // namespace regtool
