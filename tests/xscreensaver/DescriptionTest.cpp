// SPDX-License-Identifier: GPL-2.0-or-later
// Reading XScreenSaver's descriptions of display programs.
#include "platform/xscreensaver/Description.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace fs = std::filesystem;

namespace {

// ReadDescription takes a path, not text, so each test gets a fresh temporary folder and Read puts
// its text into a file there. Tests that need a missing or a special file use FFolder directly.
class DescriptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (fs::temp_directory_path() / "tumblewick-description-XXXXXX").string();
        // mkdtemp writes the folder's real name over the X's in pattern, so FFolder may be set
        // only after it has succeeded.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        FFolder = pattern;
    }
    void TearDown() override { fs::remove_all(FFolder); }

    std::optional<TDisplayProgramDescription> Read(const std::string &text) {
        const fs::path file = FFolder / "program.xml";
        // The unnamed stream is closed at the end of this statement, so the text is on file before
        // ReadDescription opens it. A second call in the same test replaces the first text.
        std::ofstream(file, std::ios::binary) << text;
        return ReadDescription(file.string());
    }

    // A description named "squares" holding body.
    std::optional<TDisplayProgramDescription> ReadBody(const std::string &body) {
        // Supplies the root element with the name and label that a description must have, so a
        // test spells out only the elements it is about.
        return Read("<?xml version=\"1.0\"?>\n<screensaver name=\"squares\" _label=\"Squares\">" +
                    body + "</screensaver>");
    }

    fs::path FFolder;
};

TEST_F(DescriptionTest, ReadsTheCommandAndEveryKindOfOptionInsideGroups) {
    const auto description = ReadBody(R"(
      <command arg="--root"/>
      <command arg="--mode  fast"/>
      <hgroup><vgroup>
        <number id="delay" type="slider" arg="--delay %" _label="Frame rate"
                _low-label="Low" _high-label="High" low="0" high="100000" default="25000"
                convert="invert"/>
        <number id="size" type="spinbutton" arg="--size %" _label="Size"
                low="1" high="64" default="5"/>
        <number id="speed" arg="--speed %" _label="Speed" low="0.1" high="10" default="1.25"/>
      </vgroup></hgroup>
      <boolean id="twitch" _label="Twitch" arg-set="--twitch"/>
      <boolean id="trails" _label="Trails" arg-unset="--no-trails"/>
      <select id="bg">
        <option id="red" _label="Red" arg-set="--bg #FF0000"/>
        <option id="blue" _label="Blue"/>
      </select>
      <string id="text" _label="Text" arg="--text %"/>
      <xscreensaver-updater/>
      <_description>Squares that pulse.</_description>)");
    ASSERT_TRUE(description);
    EXPECT_EQ(description->Name, "squares");
    EXPECT_EQ(description->Label, "Squares");
    // The words of both command elements, in their order. The two blanks in "--mode  fast"
    // separate two words and do not make an empty third one.
    EXPECT_EQ(description->Arguments, (std::vector<std::string>{"--root", "--mode", "fast"}));
    // Three numbers, two booleans and one select. The groups around the numbers do not matter, and
    // the string, the updater and the description text add no option.
    ASSERT_EQ(description->Options.size(), 6u);

    // std::get throws when the option is of another kind, so these lines also check that the
    // options keep the order of the file.
    const auto &delay = std::get<TNumberOption>(description->Options[0]);
    EXPECT_EQ(delay.Id, "delay");
    EXPECT_EQ(delay.Label, "Frame rate");
    EXPECT_EQ(delay.LowLabel, "Low");
    EXPECT_EQ(delay.HighLabel, "High");
    EXPECT_EQ(delay.Control, TNumberControl::Slider);
    EXPECT_EQ(delay.Low, 0);
    EXPECT_EQ(delay.High, 100000);
    EXPECT_EQ(delay.Default, 25000);
    EXPECT_TRUE(delay.Inverted);
    EXPECT_EQ(delay.Argument, "--delay %");
    EXPECT_EQ(std::get<TNumberOption>(description->Options[1]).Control, TNumberControl::SpinButton);
    const auto &speed = std::get<TNumberOption>(description->Options[2]);
    // This number has no type attribute and is read as a slider.
    EXPECT_EQ(speed.Control, TNumberControl::Slider);
    // The bounds and the default are 0.1, 10 and 1.25; the longest fraction, that of 1.25, gives
    // the two decimals.
    EXPECT_EQ(speed.Decimals, 2);
    EXPECT_DOUBLE_EQ(speed.Default, 1.25);
    EXPECT_FALSE(speed.Inverted);

    const auto &twitch = std::get<TBooleanOption>(description->Options[3]);
    EXPECT_EQ(twitch.ArgumentSet, "--twitch");
    // An option with arg-set is off until its argument is given, so it defaults to false. With
    // arg-unset, as for trails, the argument turns it off and the default is true.
    EXPECT_FALSE(twitch.Default());
    EXPECT_TRUE(std::get<TBooleanOption>(description->Options[4]).Default());

    const auto &background = std::get<TChoiceOption>(description->Options[5]);
    EXPECT_EQ(background.Id, "bg");
    ASSERT_EQ(background.Choices.size(), 2u);
    EXPECT_EQ(background.Choices[0].Label, "Red");
    EXPECT_EQ(background.Choices[0].ArgumentSet, "--bg #FF0000");
    // The choice without an argument is what the program does when told nothing: "blue", the
    // second one, so index 1.
    EXPECT_EQ(background.DefaultIndex, 1u);
}

TEST_F(DescriptionTest, ReadsTheDeclaredEncoding) {
    const auto description = Read("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                                  "<screensaver name=\"caf\" _label=\"Caf\xE9\"/>");
    ASSERT_TRUE(description);
    // The single byte E9 is an e with an acute accent in ISO-8859-1; in UTF-8 the same letter is
    // the two bytes C3 A9. Labels therefore come out as UTF-8 whatever the file's encoding.
    EXPECT_EQ(description->Label, "Caf\xC3\xA9");
}

// The label becomes part of the test's name, so it must be unique and made of letters and digits
// only.
struct RefusedCase {
    const char *label;
    const char *text;
};

// GoogleTest finds this operator through the parameter's type and prints the label; otherwise it
// would show the raw bytes of the two pointers.
std::ostream &operator<<(std::ostream &out, const RefusedCase &c) {
    return out << c.label;
}

class RefusedDescriptionTest : public DescriptionTest,
                               public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedDescriptionTest, IsNotADescription) {
    EXPECT_FALSE(Read(GetParam().text));
}

// The first three texts are not complete XML documents. The others are well formed and refused for
// what they say: another root element, no label, a name with a folder, a blank or a leading dot,
// or a quote inside a command.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedDescriptionTest,
    ::testing::Values(
        RefusedCase{"Empty", ""}, RefusedCase{"NotXml", "squares --root"},
        RefusedCase{"Unfinished", "<screensaver name=\"squares\" _label=\"Squares\">"},
        RefusedCase{"OtherRoot", "<theme name=\"squares\" _label=\"Squares\"/>"},
        RefusedCase{"NoLabel", "<screensaver name=\"squares\"/>"},
        RefusedCase{"NameWithAFolder", "<screensaver name=\"../bin/sh\" _label=\"S\"/>"},
        RefusedCase{"NameOfBlanks", "<screensaver name=\"rm -rf\" _label=\"S\"/>"},
        RefusedCase{"HiddenName", "<screensaver name=\".squares\" _label=\"S\"/>"},
        RefusedCase{"CommandWithAQuote",
                    "<screensaver name=\"s\" _label=\"S\"><command arg='a\"b'/></screensaver>"}),
    [](const auto &param) { return std::string(param.param.label); });

TEST_F(DescriptionTest, AMissingOrHugeFileIsNoDescription) {
    EXPECT_FALSE(ReadDescription((FFolder / "absent.xml").string()));
    // Well-formed XML with 307200 blanks between its tags, so that nothing but the size speaks
    // against it.
    std::ofstream(FFolder / "huge.xml") << "<screensaver name=\"s\" _label=\"S\">"
                                        << std::string(300 * 1024, ' ') << "</screensaver>";
    EXPECT_FALSE(ReadDescription((FFolder / "huge.xml").string()));
}

TEST_F(DescriptionTest, LeavesOutMalformedOptionsAndKeepsTheRest) {
    // Each option before "kept" breaks one rule: low 5 above high 1, default 9 outside 1 to 5, a
    // bound that is no number, not exactly one % in the argument, an unknown type, not exactly one
    // of arg-set and arg-unset, a quote, no choices, an empty id.
    const auto description = ReadBody(R"(
      <number id="low-above-high" arg="-n %" low="5" high="1" default="3"/>
      <number id="default-outside" arg="-n %" low="1" high="5" default="9"/>
      <number id="not-a-number" arg="-n %" low="one" high="5" default="3"/>
      <number id="no-place" arg="-n" low="1" high="5" default="3"/>
      <number id="two-places" arg="-n % %" low="1" high="5" default="3"/>
      <number id="other-type" type="dial" arg="-n %" low="1" high="5" default="3"/>
      <boolean id="neither" _label="Neither"/>
      <boolean id="both" _label="Both" arg-set="-a" arg-unset="-b"/>
      <boolean id="quoted" _label="Quoted" arg-set='-t "x"'/>
      <select id="empty"></select>
      <boolean id="" _label="No id" arg-set="-x"/>
      <boolean id="kept" _label="Kept" arg-set="-k"/>
      <boolean id="kept" _label="Same id again" arg-set="-j"/>)");
    // A malformed option costs only itself, whereas a quote in a command refuses the whole file.
    ASSERT_TRUE(description);
    ASSERT_EQ(description->Options.size(), 1u);
    // Of two options with the same id the first one stays.
    EXPECT_EQ(std::get<TBooleanOption>(description->Options[0]).Label, "Kept");
}

// Debian's own descriptions (xscreensaver-data, which dev/setup installs).
TEST_F(DescriptionTest, ReadsTheInstalledDescriptions) {
    const fs::path folder = "/usr/share/xscreensaver/config";
    const auto popsquares = ReadDescription((folder / "popsquares.xml").string());
    ASSERT_TRUE(popsquares);
    EXPECT_EQ(popsquares->Label, "Pop Squares");
    // This count depends on the installed package and may change when the package does.
    EXPECT_EQ(popsquares->Options.size(), 8u);
    // Every entry of the folder must be readable as a description. The iterator throws when the
    // folder does not exist, which fails the test too.
    for (const auto &entry : fs::directory_iterator(folder))
        EXPECT_TRUE(ReadDescription(entry.path().string())) << entry.path();
}

} // namespace
