// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Run-time support of the framework: its error class and the number
// conversions the program relies on.
#include "platform/Exception.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The pattern with every "%s" replaced by argument.
std::string Format(std::string_view pattern, std::string_view argument);

// The whole text read as a 32-bit integer, or nothing when it is not one:
// spaces (code 32 only), then either an optional sign and decimal digits
// within the signed 32-bit range, or "$" and at most eight significant
// hexadecimal digits taken as a two's-complement pattern.
std::optional<std::int32_t> TryStrToInt(std::string_view text);
// Hexadecimal digits alone (no sign, no prefix, no spaces), at most 32 bits.
std::optional<std::int32_t> TryHexToInt(std::string_view digits);
std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback);

// Decimal, with "-" for negative numbers and no leading zeros.
std::string IntToStr(std::int32_t value);
