// SPDX-License-Identifier: GPL-2.0-or-later
// Where the daemon's display program is told to draw.
#include "hack/HackArguments.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Runs tables of command-line words, paired with a value for XSCREENSAVER_WINDOW, through
// ParseHackArguments and checks the request, window and display that come out. A window id among
// the words wins over the variable, and -window asks for a window of the program's own unless an
// id is given. Help and version are answered even beside words that would otherwise be refused.
// Refused input must throw std::invalid_argument with a one-line message containing the row's
// expected text.
struct ArgumentsCase {
    std::vector<std::string> words;
    // Null stands for an unset variable, which differs from one set to an empty string.
    const char *environmentWindow;
    std::uint32_t window;
};

TEST(HackArgumentsTest, WindowFromTheCommandLineOrTheVariable) {
    // Ids are decimal or hexadecimal with 0x or 0X, up to 4294967295 (0xFFFFFFFF). The variable is
    // used even without -root, as the row with no words and "77" shows, and repeating -root does
    // no harm. -visual takes the next word as its value, so "default" is not refused as an unknown
    // word.
    const ArgumentsCase cases[] = {
        {{"-window-id", "1234"}, nullptr, 1234},
        {{"-window-id", "0x1A00003"}, nullptr, 0x1A00003},
        {{"-window-id", "0XffFFffFF"}, nullptr, 0xFFFFFFFF},
        {{"-window-id", "4294967295"}, nullptr, 0xFFFFFFFF},
        // The daemon starts its programs with -root and its window in the variable.
        {{"-root"}, "0x2C00001", 0x2C00001},
        {{}, "77", 77},
        {{"-root", "-window-id", "12"}, "0x2C00001", 12},
        {{"-root", "-root"}, "12", 12},
        // The daemon passes every option with two dashes, its settings
        // program's preview adds --window-id.
        {{"--root"}, "0x2C00001", 0x2C00001},
        {{"--root", "--window-id", "0x3E00007"}, "0x2C00001", 0x3E00007},
        {{"-window", "-window-id", "5"}, nullptr, 5},
        // Common options of the daemon's programs that this one has no use for.
        {{"--root", "--fps", "-no-fps", "-install", "--noinstall", "-mono", "-pair"}, "9", 9},
        {{"-visual", "default", "--root"}, "9", 9},
        {{"--visual", "-root"}, "9", 9},
    };
    for (const ArgumentsCase &c : cases) {
        // The null check is needed because adding a null pointer to a std::string is undefined.
        SCOPED_TRACE(testing::PrintToString(c.words) + " XSCREENSAVER_WINDOW=" +
                     (c.environmentWindow ? c.environmentWindow : "(unset)"));
        const HackArguments arguments = ParseHackArguments(c.words, c.environmentWindow);
        EXPECT_EQ(arguments.request, HackRequest::Draw);
        EXPECT_EQ(arguments.window, c.window);
    }
}

TEST(HackArgumentsTest, WindowOfItsOwnUnlessAnIdIsGiven) {
    // The cast gives both elements one type; from a bare nullptr and a literal the list's type
    // could not be deduced. The outcome must be the same for both: -window overrides the variable,
    // and -root as well.
    for (const char *variable : {static_cast<const char *>(nullptr), "0x2C00001"}) {
        for (const std::vector<std::string> &words :
             {std::vector<std::string>{"-window"}, {"--window"}, {"-root", "--window"}}) {
            SCOPED_TRACE(testing::PrintToString(words));
            const HackArguments arguments = ParseHackArguments(words, variable);
            EXPECT_EQ(arguments.request, HackRequest::DrawInOwnWindow);
            EXPECT_EQ(arguments.window, 0u);
        }
    }
}

TEST(HackArgumentsTest, DisplayIsKeptWithEitherDash) {
    EXPECT_EQ(ParseHackArguments({"-window", "-display", ":7"}, nullptr).display, ":7");
    EXPECT_EQ(ParseHackArguments({"--display", "host:1.0", "--root"}, "3").display, "host:1.0");
    // Without the option the display is an empty string.
    EXPECT_EQ(ParseHackArguments({"-root"}, "3").display, "");
}

TEST(HackArgumentsTest, HelpAndVersionAnswerWhateverElseIsGiven) {
    EXPECT_EQ(ParseHackArguments({"--help"}, nullptr).request, HackRequest::Help);
    EXPECT_EQ(ParseHackArguments({"-help"}, nullptr).request, HackRequest::Help);
    EXPECT_EQ(ParseHackArguments({"-version"}, nullptr).request, HackRequest::Version);
    // Both "-bogus" and the unusable variable "x" would be refused on their own, yet the version
    // request still wins.
    EXPECT_EQ(ParseHackArguments({"-root", "--version", "-bogus"}, "x").request,
              HackRequest::Version);
}

struct BadCase {
    std::vector<std::string> words;
    const char *environmentWindow;
    // Text that must occur somewhere in the message; for a bad word or id it includes the quotes
    // around it, so '0' cannot be satisfied by a longer number.
    std::string mentions;
};

TEST(HackArgumentsTest, AnythingElseIsRefusedWithAMessage) {
    // The rows sit close to the accepted forms: 4294967296 and 0x100000000 are one past the
    // largest id, "0x" has a prefix but no digits, and signs, a leading space and trailing letters
    // are refused rather than skipped. A missing value is reported under the single-dash name
    // whichever spelling was used. An empty variable is refused as well, and an ignored option
    // such as -fps does not make up for a missing window.
    const BadCase cases[] = {
        {{}, nullptr, "no window to draw in"},
        // The desktop itself is never drawn in.
        {{"-root"}, nullptr, "XSCREENSAVER_WINDOW, which is not set"},
        {{"-window-id"}, nullptr, "-window-id needs a value"},
        {{"--window-id"}, nullptr, "-window-id needs a value"},
        {{"-root", "-visual"}, "12", "-visual needs a value"},
        {{"-window", "-display"}, nullptr, "-display needs a value"},
        {{"--window-id", "1", "-window-id", "2"}, nullptr, "given twice"},
        {{"-window-id", "1", "-window-id", "2"}, nullptr, "given twice"},
        {{"-window-id", "0"}, nullptr, "'0'"},
        {{"-window-id", "0x"}, nullptr, "'0x'"},
        {{"-window-id", "-5"}, nullptr, "'-5'"},
        {{"-window-id", "+5"}, nullptr, "'+5'"},
        {{"-window-id", " 5"}, nullptr, "' 5'"},
        {{"-window-id", "$1A"}, nullptr, "'$1A'"},
        {{"-window-id", "12abc"}, nullptr, "'12abc'"},
        {{"-window-id", "4294967296"}, nullptr, "'4294967296'"},
        {{"-window-id", "0x100000000"}, nullptr, "'0x100000000'"},
        {{"-root"}, "", "XSCREENSAVER_WINDOW"},
        {{"-root"}, "window", "'window'"},
        {{"-root", "-fps"}, nullptr, "XSCREENSAVER_WINDOW, which is not set"},
        {{"-root", "---root"}, "12", "'---root'"},
        {{"-root", "--"}, "12", "'--'"},
        {{"-root", "-r"}, "12", "'-r'"},
        {{"-root", "-delay", "10"}, "12", "'-delay'"},
        {{"/s"}, nullptr, "'/s'"},
    };
    for (const BadCase &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        try {
            // Reaching the next line means nothing was thrown. ADD_FAILURE records that and lets
            // the remaining rows run.
            ParseHackArguments(c.words, c.environmentWindow);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument &error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
}

} // namespace
