// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Stored forms of the password flag that are no REG_DWORD 0 or 1 and that
// every program must read as set: text, another type, and damaged data.
#include "platform/registry/Registry.h"

#include <ostream>
#include <string>

struct SetFlagForm {
    const char *label;
    DWORD type;
    std::string data;
};

inline const SetFlagForm SetFlagForms[] = {
    {"TextOne", REG_SZ, std::string("1\0", 2)},
    {"BinaryZero", REG_BINARY, std::string(4, '\0')},
    {"TwoByteDword", REG_DWORD, std::string("\1\0", 2)},
};

inline void PrintTo(const SetFlagForm &form, std::ostream *out) {
    *out << form.label;
}
