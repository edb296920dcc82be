// SPDX-License-Identifier: GPL-2.0-or-later
// The reading of a display program's chosen values from the hive, on data
// of any type and content: whatever is stored, the values read lie within
// what the description allows, and the program's arguments hold only the
// description's words and numbers of ours.
#include "host/ProgramOptions.h"
#include "platform/registry/Registry.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The first byte of an input picks the type its other bytes are stored as.
constexpr DWORD StoredTypes[] = {REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_DWORD};

TDisplayProgramDescription Program() {
    TNumberOption delay;
    delay.Id = "delay";
    delay.High = 100000;
    delay.Default = 25000;
    delay.Inverted = true;
    delay.Argument = "--delay %";
    TNumberOption speed;
    speed.Id = "speed";
    speed.Low = -2.5;
    speed.High = 10;
    speed.Default = 1;
    speed.Decimals = 2;
    speed.Argument = "--speed=%";
    return {"fuzzed",
            "Fuzzed",
            {},
            {delay, speed, TBooleanOption{"twitch", "Twitch", "--twitch", ""},
             TBooleanOption{"trails", "Trails", "", "--no-trails"},
             TChoiceOption{"bg", {{"red", "Red", "--bg #FF0000"}, {"blue", "Blue", ""}}, 1}}};
}

// Digits, a point and a minus sign: a number as we write it.
bool IsNumberText(const std::string &text) {
    return !text.empty() && text.size() <= 12 &&
           text.find_first_not_of("0123456789.-") == std::string::npos;
}

bool IsOurWord(const std::string &word) {
    static const char *const described[] = {"--delay", "--twitch", "--no-trails", "--bg",
                                            "#FF0000"};
    for (const char *known : described) {
        if (word == known)
            return true;
    }
    constexpr std::string_view speed = "--speed=";
    return IsNumberText(word) ||
           (word.starts_with(speed) && IsNumberText(word.substr(speed.size())));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    std::string folder =
        (std::filesystem::temp_directory_path() / "tumblewick-fuzz-XXXXXX").string();
    if (!mkdtemp(folder.data()))
        __builtin_trap();
    setenv("TUMBLEWICK_REGISTRY", (folder + "/registry.sqlite3").c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0)
        return 0;
    static const TDisplayProgramDescription program = Program();
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, ProgramOptionsKey(program.Name).c_str(), 0, nullptr, 0,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        __builtin_trap();
    // Every option's value holds the same bytes.
    const DWORD type = StoredTypes[data[0] % std::size(StoredTypes)];
    for (const char *name : {"delay", "speed", "twitch", "trails", "bg"}) {
        if (RegSetValueExA(key, name, 0, type, data + 1, static_cast<DWORD>(size - 1)) !=
            ERROR_SUCCESS)
            __builtin_trap();
    }
    RegCloseKey(key);

    const TOptionValues values = ReadChosenValues(program);
    const double delay = std::get<double>(values.at(0));
    const double speed = std::get<double>(values.at(1));
    if (values.size() != program.Options.size() || delay < 0 || delay > 100000 || speed < -2.5 ||
        speed > 10 || std::get<std::size_t>(values.at(4)) > 1)
        __builtin_trap();
    for (const std::string &word : ArgumentsFor(program, values)) {
        if (!IsOurWord(word))
            __builtin_trap();
    }
    return 0;
}
