// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/ProgramOptions.h"

#include "platform/framework/Registry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <system_error>

namespace {

// Moves option values between three forms: typed values in memory, registry text or dwords, and
// command-line words, with a fourth mapping to integer positions for controls. Reading starts from
// the defaults and replaces an entry only when the stored value passes the check for its option's
// type. Storing and argument building both send numbers through FormatValue, so the registry and
// the program see the same text. The overloads of ReadValue, StoreValue and Arguments are picked
// by std::visit on the option's type, and values pair with options purely by index, so both lists
// must keep the same order.
constexpr char OptionsRoot[] = "Software\\Halvane\\Display programs\\";
constexpr std::int32_t Unchecked = 0;
constexpr std::int32_t Checked = 1;
// Longer than any number a description's range holds in decimal text.
constexpr std::size_t MaxNumberText = 400;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// value in decimal with exactly decimals digits after the point; never "-0".
std::string FormatNumber(double value, int decimals) {
    // Adding positive zero turns a negative zero into a plain one and leaves other values
    // unchanged.
    value += 0.0;
    // The first call only measures; the string gets one extra character for the terminator that
    // the second call writes, and pop_back drops it again.
    const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    text.pop_back();
    // A small negative can round to zero: -0.04 with one decimal prints as "-0.0", which holds
    // nothing but "-", "0" and ".", so its sign goes and "0.0" remains.
    if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-')
        text.erase(0, 1);
    return text;
}

// Decimal text as we store it: an optional "-", digits, and at most
// decimals digits after a point.
std::optional<double> ParseNumber(const std::string &text, int decimals) {
    if (text.empty() || text.size() > MaxNumberText)
        return std::nullopt;
    // For "-2.50", start is 1, point is 2 and fraction is 2, so it passes with two decimals and
    // fails with one. ".5" fails for want of digits before the point, "5." for want of digits
    // after it.
    const std::size_t start = text[0] == '-' ? 1 : 0;
    const std::size_t point = text.find('.', start);
    const std::size_t whole = point == std::string::npos ? text.size() : point;
    const bool digitsBefore =
        whole > start && std::all_of(text.begin() + start, text.begin() + whole, IsDigit);
    const std::size_t fraction = point == std::string::npos ? 0 : text.size() - point - 1;
    const bool digitsAfter =
        point == std::string::npos ||
        (fraction >= 1 && std::all_of(text.begin() + point + 1, text.end(), IsDigit));
    if (!digitsBefore || !digitsAfter || fraction > static_cast<std::size_t>(decimals))
        return std::nullopt;
    double value = 0;
    // from_chars alone would also take exponents, "inf" and "nan"; the digit checks above have
    // already refused those. An out-of-range number shows up as an error here.
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || stop != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A registry exception gives the same empty result as an absent value, so one unreadable entry
// costs only its own option and the remaining ones are still read.
std::optional<std::string> ReadText(TRegistry &registry, const std::string &name) {
    try {
        return registry.ReadStringIfPresent(name);
    } catch (const ERegistryException &) {
        return std::nullopt;
    }
}

std::optional<std::int32_t> ReadDword(TRegistry &registry, const std::string &name) {
    try {
        return registry.ReadIntegerIfPresent(name);
    } catch (const ERegistryException &) {
        return std::nullopt;
    }
}

TOptionValue DefaultValue(const TDisplayOption &option) {
    // The lambda's declared return type is required, since its branches yield different types and
    // std::visit needs a single one.
    return std::visit(
        [](const auto &described) -> TOptionValue {
            using T = std::decay_t<decltype(described)>;
            if constexpr (std::is_same_v<T, TNumberOption>)
                return described.Default;
            else if constexpr (std::is_same_v<T, TBooleanOption>)
                return described.Default();
            else
                return described.DefaultIndex;
        },
        option);
}

std::optional<TOptionValue> ReadValue(TRegistry &registry, const TNumberOption &option) {
    const auto text = ReadText(registry, option.Id);
    if (!text)
        return std::nullopt;
    const auto value = ParseNumber(*text, option.Decimals);
    // Both ends of the range are allowed values.
    if (!value || *value < option.Low || *value > option.High)
        return std::nullopt;
    return *value;
}

std::optional<TOptionValue> ReadValue(TRegistry &registry, const TBooleanOption &option) {
    const auto value = ReadDword(registry, option.Id);
    // An empty optional differs from both constants, so an absent value leaves here too and the
    // dereference below always has something to read.
    if (value != Unchecked && value != Checked)
        return std::nullopt;
    return *value == Checked;
}

std::optional<TOptionValue> ReadValue(TRegistry &registry, const TChoiceOption &option) {
    const auto text = ReadText(registry, option.Id);
    if (!text)
        return std::nullopt;
    // The id is stored rather than the index, so a choice survives a reordering of the
    // description's list. From here on only the index travels, not the text read.
    const auto chosen = std::find_if(option.Choices.begin(), option.Choices.end(),
                                     [&](const TChoice &choice) { return choice.Id == *text; });
    if (chosen == option.Choices.end())
        return std::nullopt;
    return static_cast<std::size_t>(chosen - option.Choices.begin());
}

void StoreValue(TRegistry &registry, const TNumberOption &option, const TOptionValue &value) {
    registry.WriteString(option.Id, FormatValue(option, std::get<double>(value)));
}

void StoreValue(TRegistry &registry, const TBooleanOption &option, const TOptionValue &value) {
    registry.WriteInteger(option.Id, std::get<bool>(value) ? Checked : Unchecked);
}

void StoreValue(TRegistry &registry, const TChoiceOption &option, const TOptionValue &value) {
    registry.WriteString(option.Id, option.Choices.at(std::get<std::size_t>(value)).Id);
}

std::string Arguments(const TNumberOption &option, const TOptionValue &value) {
    const std::string shown = FormatValue(option, std::get<double>(value));
    // Compared as text, because doubles that differ only beyond the shown digits mean the same to
    // the program: with one decimal, 0.30000000000000004 and 0.3 are both "0.3" and give no
    // argument.
    if (shown == FormatValue(option, option.Default))
        return {};
    std::string argument = option.Argument;
    // The option's argument must contain a "%": without one, find answers npos and replace throws
    // std::out_of_range. Only the first "%" is replaced.
    argument.replace(argument.find('%'), 1, shown);
    return argument;
}

std::string Arguments(const TBooleanOption &option, const TOptionValue &value) {
    return std::get<bool>(value) ? option.ArgumentSet : option.ArgumentUnset;
}

std::string Arguments(const TChoiceOption &option, const TOptionValue &value) {
    return option.Choices.at(std::get<std::size_t>(value)).ArgumentSet;
}

double Scale(const TNumberOption &option) {
    return std::pow(10.0, option.Decimals);
}

// value on the control's integer scale, kept within 32 bits.
std::int32_t ScaledPosition(const TNumberOption &option, double value) {
    // Rounding matters because 0.29 * 100 comes out just below 29 and a bare cast would give 28.
    // The clamp precedes the cast, as converting a double outside the 32-bit range is undefined.
    const double scaled = std::round(value * Scale(option));
    return static_cast<std::int32_t>(std::clamp(scaled,
                                                double{std::numeric_limits<std::int32_t>::min()},
                                                double{std::numeric_limits<std::int32_t>::max()}));
}

} // namespace

std::string FormatValue(const TNumberOption &option, double value) {
    return FormatNumber(value, option.Decimals);
}

std::string ProgramOptionsKey(const std::string &programName) {
    return OptionsRoot + programName;
}

TOptionValues DefaultValues(const TDisplayProgramDescription &description) {
    TOptionValues values;
    for (const TDisplayOption &option : description.Options)
        values.push_back(DefaultValue(option));
    return values;
}

TOptionValues ReadChosenValues(const TDisplayProgramDescription &description) {
    TOptionValues values = DefaultValues(description);
    TRegistry registry;
    if (!registry.OpenKey(ProgramOptionsKey(description.Name), false))
        return values;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto stored =
            std::visit([&registry](const auto &option) { return ReadValue(registry, option); },
                       description.Options[i]);
        if (stored)
            values[i] = *stored;
    }
    return values;
}

// Values are written one by one, defaults included, so an exception partway leaves the earlier
// ones stored. A list shorter than the options makes at() throw.
void StoreChosenValues(const TDisplayProgramDescription &description, const TOptionValues &values) {
    const std::string key = ProgramOptionsKey(description.Name);
    TRegistry registry;
    if (!registry.OpenKey(key, true))
        throw ERegistryException(Format(SRegCreateFailed, key));
    for (std::size_t i = 0; i < description.Options.size(); ++i) {
        std::visit([&](const auto &option) { StoreValue(registry, option, values.at(i)); },
                   description.Options[i]);
    }
}

std::vector<std::string> ArgumentsFor(const TDisplayProgramDescription &description,
                                      const TOptionValues &values) {
    std::vector<std::string> arguments;
    for (std::size_t i = 0; i < description.Options.size(); ++i) {
        const std::string argument =
            std::visit([&](const auto &option) { return Arguments(option, values.at(i)); },
                       description.Options[i]);
        for (std::string &word : ArgumentWords(argument))
            arguments.push_back(std::move(word));
    }
    return arguments;
}

std::vector<std::string> ChosenArguments(const TDisplayProgramDescription &description) {
    return ArgumentsFor(description, ReadChosenValues(description));
}

// Inversion needs no handling at either end: Low + High - value maps the range onto itself, so the
// control's limits stay the same.
std::int32_t LowestPosition(const TNumberOption &option) {
    return ScaledPosition(option, option.Low);
}

std::int32_t HighestPosition(const TNumberOption &option) {
    return ScaledPosition(option, option.High);
}

std::int32_t PositionOf(const TNumberOption &option, double value) {
    // With Low 1, High 10 and no decimals, an inverted value of 3 sits at position 8, and ValueAt
    // turns 8 back into 3.
    return ScaledPosition(option, option.Inverted ? option.Low + option.High - value : value);
}

double ValueAt(const TNumberOption &option, std::int32_t position) {
    const double shown = position / Scale(option);
    const double value = option.Inverted ? option.Low + option.High - shown : shown;
    // Rounding to the option's digits removes the binary residue of the division and subtraction;
    // the clamp then keeps the result within the limits that ReadValue enforces.
    return std::clamp(std::round(value * Scale(option)) / Scale(option), option.Low, option.High);
}
