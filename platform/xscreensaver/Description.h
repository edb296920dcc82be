// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// What XScreenSaver's description of a display program says of it (one
// XML file per program in share/xscreensaver/config): its name (the file
// name of the program), its label, the arguments of its command, and its
// options as the settings tool shows them: numbers on a slider or in a
// spin box, check boxes, and lists of choices. Options of other kinds
// (texts, files, the image and text sources) are not read: the program
// runs with its own defaults for them.
#include <optional>
#include <string>
#include <variant>
#include <vector>

enum class TNumberControl { Slider, SpinButton };

// A number from Low to High. Default is the program's own value; an
// Inverted option shows Low + High - value, so that moving its control to
// the right means "more" where the program's value means "less" (a delay
// shown as a frame rate).
struct TNumberOption {
    std::string Id;
    std::string Label;
    std::string LowLabel;
    std::string HighLabel;
    TNumberControl Control = TNumberControl::Slider;
    double Low = 0;
    double High = 0;
    double Default = 0;
    // Digits after the point that the description's numbers carry.
    int Decimals = 0;
    bool Inverted = false;
    // The argument with one "%" where the value goes, for instance
    // "--delay %".
    std::string Argument;
};

// A check box: checked adds ArgumentSet, unchecked adds ArgumentUnset; the
// one that is empty is the program's own default (an option with
// ArgumentUnset is checked by default).
struct TBooleanOption {
    std::string Id;
    std::string Label;
    std::string ArgumentSet;
    std::string ArgumentUnset;

    bool Default() const { return !ArgumentUnset.empty(); }
};

struct TChoice {
    std::string Id;
    std::string Label;
    // Empty for the program's own default.
    std::string ArgumentSet;
};

// A list of choices, never empty.
struct TChoiceOption {
    std::string Id;
    std::vector<TChoice> Choices;
    // The choice without an argument, else the first.
    std::size_t DefaultIndex = 0;
};

using TDisplayOption = std::variant<TNumberOption, TBooleanOption, TChoiceOption>;

struct TDisplayProgramDescription {
    // The program's file name: letters, digits and "._+-", not starting
    // with a dot.
    std::string Name;
    std::string Label;
    // The words of the description's command, as written (XScreenSaver's
    // own "--root" included).
    std::vector<std::string> Arguments;
    std::vector<TDisplayOption> Options;
};

// The blank-separated words of an argument of a description, one word per
// element, as the program receives them.
std::vector<std::string> ArgumentWords(const std::string &argument);

// Reads the description in the file at path (a native path). Nothing when
// the file cannot be read, is larger than any description, or is not a
// well-formed description with a valid name and a label. Options that are
// malformed (a number outside its range, a list without choices, an
// argument that is not one word per blank-separated piece of text) are left
// out; the rest of the description stands.
std::optional<TDisplayProgramDescription> ReadDescription(const std::string &path);
