// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/xscreensaver/Description.h"

#include <QFile>
#include <QXmlStreamReader>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

namespace {

// Descriptions are a few kilobytes; anything far larger is not one.
constexpr qint64 MaxDescriptionBytes = 256 * 1024;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Whether every word of text can be carried by a command line of ours as it
// stands: no double quote, no control character.
bool IsWords(const std::string &text) {
    // Blanks are exempted first, since tab and newline are control characters too. The cast keeps
    // UTF-8 bytes above 127 from counting as negative, and so as control characters, where char is
    // signed.
    return std::none_of(text.begin(), text.end(), [](char c) {
        return !IsBlank(c) && (c == '"' || static_cast<unsigned char>(c) < 32 || c == 127);
    });
}

// No slash is allowed, so the name stays a single path component when InstalledProgram appends it
// to a folder. Refusing a leading dot also rules out "." and "..".
bool IsProgramName(const std::string &name) {
    if (name.empty() || name.size() > 255 || name[0] == '.')
        return false;
    for (const char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '+' || c == '-';
        if (!allowed)
            return false;
    }
    return true;
}

// A decimal number as the descriptions write them ("5", "-0.5", "0.25"),
// with the digits after its point.
struct Decimal {
    double Value = 0;
    int Decimals = 0;
};

// The whole text must be the number, so "5px" or a leading blank gives nothing. std::from_chars
// ignores the locale, so the point is always the decimal sign; it also accepts "inf" and "nan",
// which the isfinite test turns away.
std::optional<Decimal> ParseDecimal(const std::string &text) {
    Decimal number;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number.Value);
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(number.Value))
        return std::nullopt;
    // For "0.25" the size is 4 and the point is at 1, which leaves 2 decimals; "5" has no point
    // and keeps 0.
    if (const auto point = text.find('.'); point != std::string::npos)
        number.Decimals = static_cast<int>(text.size() - point - 1);
    return number;
}

// Walks the XML once, from start to end, and collects into FDescription. Numbers and booleans are
// added as their element opens, a list only when its select closes, since its choices arrive in
// between. Bad options are dropped singly, while a bad command or root gives up the whole
// description. One reader serves one Read, which moves the result out.
class DescriptionReader {
public:
    explicit DescriptionReader(const QByteArray &bytes) : FXml(bytes) {}

    std::optional<TDisplayProgramDescription> Read();

private:
    std::string Attribute(const char *name) const;
    // A translatable attribute ("_label") or its plain form ("label").
    std::string Text(const char *name) const;
    // Whether an option with id may join the description: a new, non-empty id.
    bool TakeId(const std::string &id);

    bool ReadCommand();
    void ReadNumber();
    void ReadBoolean();
    void ReadChoice();
    void EndSelect();

    QXmlStreamReader FXml;
    TDisplayProgramDescription FDescription;
    // Ids taken so far, shared by numbers, check boxes and lists.
    std::set<std::string> FIds;
    // The list being read, between <select> and </select>.
    std::optional<TChoiceOption> FSelect;
};

// A missing attribute reads as an empty string, the same as one that is present but empty.
std::string DescriptionReader::Attribute(const char *name) const {
    return FXml.attributes().value(QLatin1String(name)).toString().toStdString();
}

std::string DescriptionReader::Text(const char *name) const {
    const QXmlStreamAttributes attributes = FXml.attributes();
    const QString translatable = QLatin1Char('_') + QLatin1String(name);
    const QString text = attributes.hasAttribute(translatable)
                             ? attributes.value(translatable).toString()
                             : attributes.value(QLatin1String(name)).toString();
    return text.simplified().toStdString();
}

// Records the id as well as testing it. Callers therefore ask last, after their other checks, or a
// dropped option would block a later valid one with the same id.
bool DescriptionReader::TakeId(const std::string &id) {
    return !id.empty() && FIds.insert(id).second;
}

std::optional<TDisplayProgramDescription> DescriptionReader::Read() {
    bool rootSeen = false;
    while (!FXml.atEnd()) {
        FXml.readNext();
        // Comes before the filter below, which lets only start elements through.
        if (FXml.isEndElement() && FXml.name() == QLatin1String("select")) {
            EndSelect();
            continue;
        }
        if (!FXml.isStartElement())
            continue;
        const auto name = FXml.name();
        if (!rootSeen) {
            if (name != QLatin1String("screensaver"))
                return std::nullopt;
            rootSeen = true;
            FDescription.Name = Attribute("name");
            FDescription.Label = Text("label");
        } else if (name == QLatin1String("command")) {
            if (!ReadCommand())
                return std::nullopt;
        } else if (name == QLatin1String("number")) {
            ReadNumber();
        } else if (name == QLatin1String("boolean")) {
            ReadBoolean();
        } else if (name == QLatin1String("select")) {
            // The id is not checked until EndSelect, and the default index stays 0 until the
            // choices are known.
            FSelect = TChoiceOption{Attribute("id"), {}, 0};
        } else if (name == QLatin1String("option") && FSelect) {
            ReadChoice();
        }
    }
    // A parse error also ends the loop, so it shows only here; whatever was collected before it is
    // discarded.
    if (FXml.hasError() || !rootSeen || !IsProgramName(FDescription.Name) ||
        FDescription.Label.empty())
        return std::nullopt;
    return std::move(FDescription);
}

// False makes Read reject the description, because the program cannot be run properly with part of
// its command left out. Several command elements add their words in document order.
bool DescriptionReader::ReadCommand() {
    const std::string argument = Attribute("arg");
    if (!IsWords(argument))
        return false;
    for (std::string &word : ArgumentWords(argument))
        FDescription.Arguments.push_back(std::move(word));
    return true;
}

void DescriptionReader::ReadNumber() {
    TNumberOption option;
    option.Id = Attribute("id");
    option.Label = Text("label");
    option.LowLabel = Text("low-label");
    option.HighLabel = Text("high-label");
    const std::string type = Attribute("type");
    if (type == "spinbutton")
        option.Control = TNumberControl::SpinButton;
    else if (!type.empty() && type != "slider")
        return;
    option.Inverted = Attribute("convert") == "invert";
    option.Argument = Attribute("arg");
    const auto low = ParseDecimal(Attribute("low"));
    const auto high = ParseDecimal(Attribute("high"));
    const auto fallback = ParseDecimal(Attribute("default"));
    // The range must not be empty, but the default may lie on either end: 0 to 10 with default 10
    // is kept, 5 to 5 is dropped.
    if (!low || !high || !fallback || !(low->Value < high->Value) || fallback->Value < low->Value ||
        fallback->Value > high->Value)
        return;
    option.Low = low->Value;
    option.High = high->Value;
    option.Default = fallback->Value;
    // The finest of the three wins, so that each can be shown exactly: "0", "1" and "0.05" give 2.
    option.Decimals = std::max({low->Decimals, high->Decimals, fallback->Decimals});
    const auto placeholders = std::count(option.Argument.begin(), option.Argument.end(), '%');
    if (placeholders != 1 || !IsWords(option.Argument) || !TakeId(option.Id))
        return;
    FDescription.Options.push_back(std::move(option));
}

void DescriptionReader::ReadBoolean() {
    TBooleanOption option{Attribute("id"), Text("label"), Attribute("arg-set"),
                          Attribute("arg-unset")};
    // Comparing the two tests with != is an exclusive or: both arguments given, or neither, would
    // leave no single default state.
    const bool oneArgument = option.ArgumentSet.empty() != option.ArgumentUnset.empty();
    if (!oneArgument || !IsWords(option.ArgumentSet) || !IsWords(option.ArgumentUnset) ||
        !TakeId(option.Id))
        return;
    FDescription.Options.push_back(std::move(option));
}

// Read calls this only while a list is open, so FSelect holds a value. Choice ids need to be
// unique only within their list and are not entered in FIds.
void DescriptionReader::ReadChoice() {
    TChoice choice{Attribute("id"), Text("label"), Attribute("arg-set")};
    const bool known = std::any_of(FSelect->Choices.begin(), FSelect->Choices.end(),
                                   [&](const TChoice &other) { return other.Id == choice.Id; });
    if (choice.Id.empty() || known || !IsWords(choice.ArgumentSet))
        return;
    FSelect->Choices.push_back(std::move(choice));
}

void DescriptionReader::EndSelect() {
    // With nested selects the inner end has already closed the list, and the outer end finds none.
    if (!FSelect)
        return;
    TChoiceOption option = std::move(*FSelect);
    // Cleared even if the list is then dropped, so that later option elements do not join it.
    FSelect.reset();
    if (option.Choices.empty() || !TakeId(option.Id))
        return;
    // The first choice without an argument is the default: arguments "-a", "" and "-b" give index
    // 1.
    const auto plain =
        std::find_if(option.Choices.begin(), option.Choices.end(),
                     [](const TChoice &choice) { return choice.ArgumentSet.empty(); });
    option.DefaultIndex = plain == option.Choices.end()
                              ? 0
                              : static_cast<std::size_t>(plain - option.Choices.begin());
    FDescription.Options.push_back(std::move(option));
}

} // namespace

std::vector<std::string> ArgumentWords(const std::string &argument) {
    std::vector<std::string> words;
    std::string word;
    // The added blank ends the last word, which needs no step of its own after the loop: "--delay
    // %" gives "--delay" and "%". Runs of blanks make no empty words.
    for (const char c : argument + ' ') {
        if (IsBlank(c)) {
            if (!word.empty())
                words.push_back(std::move(word));
            // A moved-from string has an unspecified value, so it is emptied before the next word.
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

std::optional<TDisplayProgramDescription> ReadDescription(const std::string &path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxDescriptionBytes)
        return std::nullopt;
    // Asks for one byte over the limit, so that a file which yields more than its reported size is
    // still noticed.
    const QByteArray bytes = file.read(MaxDescriptionBytes + 1);
    if (bytes.size() > MaxDescriptionBytes)
        return std::nullopt;
    return DescriptionReader(bytes).Read();
}
