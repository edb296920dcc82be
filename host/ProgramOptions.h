// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The values a user chose for a display program's options, kept per
// program in HKEY_CURRENT_USER "Software\Halvane\Display programs\NAME"
// (one value per option, named by the option's id), and the program's
// arguments made from them. A value that is absent, of another form or
// outside what the description allows reads as the option's default, so
// that only the description's own texts and numbers ever reach the
// program's command line.
//
// The stored forms: a number as REG_SZ decimal text with the option's
// digits after the point (the program's value, also for an inverted
// option), a check box as REG_DWORD 0 or 1, a list as REG_SZ holding the
// chosen choice's id.
#include "platform/xscreensaver/Description.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// The key of the program named programName, below HKEY_CURRENT_USER.
std::string ProgramOptionsKey(const std::string &programName);

// One option's value, of the alternative that matches the option's:
// a number as the program takes it, a check box's state, or the index of
// the chosen choice.
using TOptionValue = std::variant<double, bool, std::size_t>;
// One value per option of a description, in the description's order.
using TOptionValues = std::vector<TOptionValue>;

TOptionValues DefaultValues(const TDisplayProgramDescription &description);
// The values stored for the description's program; the default for every
// one that is absent, unreadable or not one the description allows.
TOptionValues ReadChosenValues(const TDisplayProgramDescription &description);
// Stores every value, one per option of the description; raises
// ERegistryException when the key cannot be created or a value not set.
void StoreChosenValues(const TDisplayProgramDescription &description, const TOptionValues &values);

// The arguments for values (one per option of the description) that differ
// from the program's own defaults, in the description's order, one word
// per element: a number's argument with its value in place of the "%", the
// argument of a check box's state or of the chosen choice.
std::vector<std::string> ArgumentsFor(const TDisplayProgramDescription &description,
                                      const TOptionValues &values);
// The arguments for the options whose chosen value differs from the
// program's default, in the description's order, one word per element.
std::vector<std::string> ChosenArguments(const TDisplayProgramDescription &description);

// value as it is stored and passed: decimal text with the option's digits
// after the point.
std::string FormatValue(const TNumberOption &option, double value);

// A number shown on an integer control (a slider, a spin box): the
// positions run from the low end to the high end in steps of the option's
// last digit, so "0.1" to "10.0" becomes 1 to 100. An inverted option's
// position stands for Low + High - value.
std::int32_t LowestPosition(const TNumberOption &option);
std::int32_t HighestPosition(const TNumberOption &option);
std::int32_t PositionOf(const TNumberOption &option, double value);
// The value at position, with the option's digits after the point.
double ValueAt(const TNumberOption &option, std::int32_t position);
