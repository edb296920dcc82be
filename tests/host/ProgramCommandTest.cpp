// SPDX-License-Identifier: GPL-2.0-or-later
// The command line of a hosted display program: its own words without the
// ones for the whole screen, the window, the chosen options, and nothing
// that the platform's splitting would not give back whole.
#include "host/ProgramCommand.h"

#include <gtest/gtest.h>

namespace {

constexpr HWND Window = 0x2A00005;
const std::string Program = "/usr/libexec/xscreensaver/deco";

struct CommandCase {
    const char *label;
    std::vector<std::string> arguments;
    std::vector<std::string> chosen;
    std::optional<std::string> expected;
};

class ProgramCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(ProgramCommandTest, IsMadeFromTheWordsOrRefused) {
    EXPECT_EQ(ProgramCommandLine(Program, Window, GetParam().arguments, GetParam().chosen),
              GetParam().expected);
}

const std::string Start = Program + " --window-id 44040197";

const CommandCase CommandCases[] = {
    {"RootWordsDropped", {"--root", "-root", "--mode", "3"}, {}, Start + " --mode 3"},
    {"ChosenAfterTheProgramsOwn",
     {"--root", "--delay", "100"},
     {"--delay", "5000", "--fps"},
     Start + " --delay 100 --delay 5000 --fps"},
    {"ABlankQuoted", {"--font"}, {"Liberation Sans"}, Start + " --font \"Liberation Sans\""},
    {"HashesAndPercentsPlain",
     {"--bg", "#FF0000", "--scale", "50%"},
     {},
     Start + " --bg #FF0000 --scale 50%"},
    {"AQuoteRefused", {"--text"}, {"say \"hi\""}, std::nullopt},
    {"ATabRefused", {"--a\tb"}, {}, std::nullopt},
    {"ANewLineRefused", {}, {"--x\n--y"}, std::nullopt},
    {"AnEmptyWordRefused", {"--root", ""}, {}, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Words, ProgramCommandTest, ::testing::ValuesIn(CommandCases),
                         [](const auto &param) { return std::string(param.param.label); });

TEST(ProgramCommandPathTest, AProgramPathWithABlankIsQuoted) {
    EXPECT_EQ(ProgramCommandLine("/opt/my savers/deco", 7, {}, {}),
              std::optional<std::string>("\"/opt/my savers/deco\" --window-id 7"));
}

} // namespace
