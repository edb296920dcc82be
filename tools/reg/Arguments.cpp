// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/reg/Arguments.h"

#include "tools/reg/KeyName.h"
#include "tools/reg/ToolError.h"

#include <algorithm>
#include <array>

namespace regtool {
namespace {

// Turns the words of a command line into an Arguments, or throws a ToolError that says what is
// wrong. The first word selects a row of Forms; the loop then collects switches and operands
// without asking whether the operation allows them, noting each switch as a bit. Only afterwards
// are the bits and the operand count compared with the row, followed by the rules between
// switches. The bits must therefore stay distinct powers of two.
enum Switch : unsigned {
    ValueSwitch = 1,
    TypeSwitch = 2,
    DataSwitch = 4,
    ForceSwitch = 8,
    OverwriteSwitch = 16,
};

struct OperationForm {
    std::string_view name;
    std::size_t operands;
    unsigned switches;
    std::string_view usage;
};

// UsageLines keeps this order in the help text. A new operation also needs its name in the two
// error texts below that list the operations.
constexpr std::array Forms = {
    OperationForm{"query", 1, ValueSwitch, "tumblewick-reg query KEY [/v NAME | /ve]"},
    OperationForm{"add", 1, ValueSwitch | TypeSwitch | DataSwitch | ForceSwitch,
                  "tumblewick-reg add KEY [/v NAME | /ve] [/t TYPE] [/d DATA] [/f]"},
    OperationForm{"delete", 1, ValueSwitch | ForceSwitch,
                  "tumblewick-reg delete KEY [/v NAME | /ve] [/f]"},
    OperationForm{"export", 2, OverwriteSwitch, "tumblewick-reg export KEY FILE [/y]"},
    OperationForm{"import", 1, 0, "tumblewick-reg import FILE"},
};

constexpr std::array HelpWords = {std::string_view("/?"), std::string_view("-h"),
                                  std::string_view("--help")};

const OperationForm &FormOf(std::string_view operation) {
    for (const OperationForm &form : Forms)
        if (EqualsIgnoringCase(operation, form.name))
            return form;
    throw ToolError("Unknown operation '" + std::string(operation) +
                    "': use query, add, delete, export or import");
}

// Stores a switch's argument, refusing a repeat or a missing argument.
void TakeArgument(std::optional<std::string> &slot, std::string_view name,
                  const std::vector<std::string> &words, std::size_t &i) {
    if (slot)
        throw ToolError(std::string(name) + " is given twice");
    if (i + 1 == words.size())
        throw ToolError(std::string(name) + " needs an argument");
    // Advances the caller's loop index, so the next word is taken whatever it looks like: "/v /f"
    // names a value "/f" and does not set force.
    slot = words[++i];
}

} // namespace

Arguments ParseArguments(const std::vector<std::string> &words) {
    if (words.empty())
        throw ToolError("No operation given: use query, add, delete, export or import "
                        "(tumblewick-reg /? shows how)");
    Arguments arguments;
    if (std::ranges::find(HelpWords, words[0]) != HelpWords.end()) {
        arguments.operation = "help";
        return arguments;
    }
    const OperationForm &form = FormOf(words[0]);
    arguments.operation = form.name;
    unsigned given = 0;
    bool emptyValueName = false;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string &word = words[i];
        if (EqualsIgnoringCase(word, "/v")) {
            given |= ValueSwitch;
            TakeArgument(arguments.valueName, "/v", words, i);
        } else if (EqualsIgnoringCase(word, "/ve")) {
            given |= ValueSwitch;
            if (emptyValueName)
                throw ToolError("/ve is given twice");
            emptyValueName = true;
        } else if (EqualsIgnoringCase(word, "/t")) {
            given |= TypeSwitch;
            TakeArgument(arguments.type, "/t", words, i);
        } else if (EqualsIgnoringCase(word, "/d")) {
            given |= DataSwitch;
            TakeArgument(arguments.data, "/d", words, i);
        } else if (EqualsIgnoringCase(word, "/f")) {
            given |= ForceSwitch;
            arguments.force = true;
        } else if (EqualsIgnoringCase(word, "/y")) {
            given |= OverwriteSwitch;
            arguments.overwrite = true;
        } else {
            // An unknown switch lands here too and shows up in the operand count: "query KEY /x"
            // has two operands instead of one.
            arguments.operands.push_back(word);
        }
    }
    const std::string usage = "usage: " + std::string(form.usage);
    // For example, add allows 1 | 2 | 4 | 8 = 15, so a given /y leaves 16 & ~15 = 16 and the usage
    // is thrown.
    if ((given & ~form.switches) != 0 || arguments.operands.size() != form.operands)
        throw ToolError(usage);
    if (emptyValueName && arguments.valueName)
        throw ToolError("Give /v NAME or /ve, not both; " + usage);
    // Set only after the check above, which could otherwise not tell /ve from /v. An empty name
    // means the unnamed value, while no name means that no value was given.
    if (emptyValueName)
        arguments.valueName = "";
    // Must follow the step that turns /ve into a name, so that "add KEY /ve /d x" passes.
    if ((arguments.type || arguments.data) && !arguments.valueName)
        throw ToolError("/t and /d need /v NAME or /ve; " + usage);
    return arguments;
}

// The views point into string literals, so they stay valid after the vector is gone.
std::vector<std::string_view> UsageLines() {
    std::vector<std::string_view> lines;
    for (const OperationForm &form : Forms)
        lines.push_back(form.usage);
    return lines;
}

} // namespace regtool
