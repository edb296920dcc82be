// SPDX-License-Identifier: GPL-2.0-or-later
// The options chosen for a display program: read from and stored in the
// hive, and turned into the program's arguments.
#include "host/ProgramOptions.h"

#include "platform/framework/Registry.h"
#include "tests/host/SampleOptions.h"
#include "tests/support/TempHive.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// The last part is the name in the description, which keeps one program's values apart from
// another's.
constexpr char SquaresKey[] = "Software\\Halvane\\Display programs\\squares";

// A program with an option of every kind, as a description reads.
TDisplayProgramDescription Squares() {
    TNumberOption delay;
    delay.Id = "delay";
    delay.Label = "Frame rate";
    delay.High = 100000;
    delay.Default = 25000;
    delay.Inverted = true;
    delay.Argument = "--delay %";
    const TNumberOption speed = DecimalSpeed();
    // The default, "blue", has an empty argument. The two blanks inside green's argument are there
    // to show that splitting makes no empty word.
    TChoiceOption background{"bg",
                             {{"red", "Red", "--bg #FF0000"},
                              {"blue", "Blue", ""},
                              {"green", "Green", "--bg #00FF00  --bright"}},
                             1};
    // The order of the options counts: values are listed and arguments passed in this order. A
    // flag with words only for being off, like "trails", is on by default.
    return {"squares",
            "Squares",
            {"--root"},
            {delay, speed, TBooleanOption{"twitch", "Twitch", "--twitch", ""},
             TBooleanOption{"trails", "Trails", "", "--no-trails"}, background}};
}

// One value for each option, in the description's order: a double for a number, a bool for a flag,
// and for a choice its index, not its id.
const TOptionValues SquaresDefaults{25000.0, 1.0, false, true, std::size_t{1}};

using ProgramOptionsTest = TempHive;

TEST_F(ProgramOptionsTest, NothingStoredReadsTheDefaultsAndPassesNothing) {
    const TDisplayProgramDescription squares = Squares();
    EXPECT_EQ(DefaultValues(squares), SquaresDefaults);
    EXPECT_EQ(ReadChosenValues(squares), SquaresDefaults);
    EXPECT_EQ(ChosenArguments(squares), Words());
    // A key that exists but holds nothing has to read the same as no key at all.
    CreateKey(SquaresKey);
    EXPECT_EQ(ChosenArguments(squares), Words());
}

// The values are stored in the reverse of the description's order, so the expected order of the
// words can come only from the description.
TEST_F(ProgramOptionsTest, ValuesThatDifferBecomeArgumentsInTheDescriptionsOrderSplitIntoWords) {
    StoreText(SquaresKey, "bg", "green");
    StoreDword(SquaresKey, "trails", 0);
    StoreDword(SquaresKey, "twitch", 1);
    StoreText(SquaresKey, "speed", "2.5");
    StoreText(SquaresKey, "delay", "10000");
    // Another program's values are its own.
    StoreText("Software\\Halvane\\Display programs\\other", "delay", "500");

    const TDisplayProgramDescription squares = Squares();
    EXPECT_EQ(ReadChosenValues(squares),
              (TOptionValues{10000.0, 2.5, true, false, std::size_t{2}}));
    EXPECT_EQ(ChosenArguments(squares), (Words{"--delay", "10000", "--speed=2.5", "--twitch",
                                               "--no-trails", "--bg", "#00FF00", "--bright"}));
}

// A stored value is compared with the default as a number, not as text, so both "1" and "1.0"
// equal the speed's default and pass nothing.
TEST_F(ProgramOptionsTest, StoredDefaultsPassNothing) {
    StoreText(SquaresKey, "delay", "25000");
    StoreText(SquaresKey, "speed", "1");
    StoreDword(SquaresKey, "twitch", 0);
    StoreDword(SquaresKey, "trails", 1);
    StoreText(SquaresKey, "bg", "blue");
    EXPECT_EQ(ChosenArguments(Squares()), Words());
    StoreText(SquaresKey, "speed", "1.0");
    EXPECT_EQ(ChosenArguments(Squares()), Words());
}

// Bad data is never repaired or cut to the range; the default is read instead. Each case is
// stored, checked and deleted again, so that no two bad values are in the key together.
TEST_F(ProgramOptionsTest, MalformedOutOfRangeAndOtherTypedValuesReadAsTheDefault) {
    struct Case {
        const char *name;
        DWORD type;
        std::string data;
    };
    // Adds the closing null that stored text carries.
    const auto text = [](const char *value) { return std::string(value) + '\0'; };
    const auto dword = [](DWORD value) {
        return std::string(reinterpret_cast<const char *>(&value), sizeof value);
    };
    // Several of these would pass a lenient parser: "1e4", "+500" and " 500" are numbers to
    // strtod. A whole number may have no point, a speed at most one digit after it, a flag must be
    // a DWORD of 0 or 1, and a choice must match an id in its exact case, so "Red" is not "red".
    const Case cases[] = {
        {"delay", REG_SZ, text("")},
        {"delay", REG_SZ, text("fast")},
        {"delay", REG_SZ, text("100001")},
        {"delay", REG_SZ, text("-1")},
        {"delay", REG_SZ, text("1e4")},
        {"delay", REG_SZ, text("+500")},
        {"delay", REG_SZ, text(" 500")},
        {"delay", REG_SZ, text("500 ")},
        {"delay", REG_SZ, text("500.0")},
        {"delay", REG_SZ, text("0x10")},
        {"delay", REG_SZ, text("nan")},
        {"delay", REG_DWORD, dword(500)},
        {"delay", REG_BINARY, "500"},
        {"speed", REG_SZ, text("2.55")},
        {"speed", REG_SZ, text("2.")},
        {"speed", REG_SZ, text(".5")},
        {"speed", REG_SZ, text("0.0")},
        {"speed", REG_SZ, text("10.1")},
        {"speed", REG_SZ, text("2,5")},
        {"twitch", REG_DWORD, dword(2)},
        {"twitch", REG_DWORD, dword(0xFFFFFFFF)},
        {"twitch", REG_SZ, text("1")},
        {"twitch", REG_BINARY, std::string("\x01", 1)},
        {"trails", REG_DWORD, dword(7)},
        {"trails", REG_SZ, text("0")},
        {"bg", REG_SZ, text("purple")},
        {"bg", REG_SZ, text("")},
        {"bg", REG_SZ, text("Red")},
        {"bg", REG_DWORD, dword(0)},
    };
    for (const Case &stored : cases) {
        SCOPED_TRACE(std::string(stored.name) + " = " + stored.data);
        Store(SquaresKey, stored.name, stored.type, stored.data);
        EXPECT_EQ(ReadChosenValues(Squares()), SquaresDefaults);
        EXPECT_EQ(ChosenArguments(Squares()), Words());
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(SquaresKey, false));
        registry.DeleteValue(stored.name);
    }
}

TEST_F(ProgramOptionsTest, AValueThatCannotBeFetchedReadsAsTheDefaultAndTheOthersStand) {
    StoreText(SquaresKey, "delay", "10000");
    StoreDword(SquaresKey, "twitch", 1);
    // Only the fetch of "delay" is refused, so "twitch" in the same key must still be read and
    // passed.
    Deny(SquaresKey, "delay", "fetch");
    EXPECT_EQ(ChosenArguments(Squares()), Words{"--twitch"});
}

// Both ends count as inside the range, and a delay of 0 is passed on like any other value, not
// taken for "not set".
TEST_F(ProgramOptionsTest, TheBoundsOfTheRangeAreValuesOfIt) {
    StoreText(SquaresKey, "delay", "0");
    StoreText(SquaresKey, "speed", "10.0");
    EXPECT_EQ(ChosenArguments(Squares()), (Words{"--delay", "0", "--speed=10.0"}));
    StoreText(SquaresKey, "delay", "100000");
    StoreText(SquaresKey, "speed", "0.1");
    EXPECT_EQ(ChosenArguments(Squares()), (Words{"--delay", "100000", "--speed=0.1"}));
}

TEST_F(ProgramOptionsTest, StoringWritesEveryValueInItsFormAndReadsBack) {
    const TDisplayProgramDescription squares = Squares();
    // "trails" is given its default on purpose: it is written all the same, yet passes no
    // argument.
    const TOptionValues chosen{75000.0, 3.0, true, true, std::size_t{0}};
    StoreChosenValues(squares, chosen);
    EXPECT_EQ(Fetch(SquaresKey, "delay"), (StoredValue{REG_SZ, std::string("75000\0", 6)}));
    // Written with the option's one decimal, "3.0" and not "3"; the length of 4 counts the closing
    // null.
    EXPECT_EQ(Fetch(SquaresKey, "speed"), (StoredValue{REG_SZ, std::string("3.0\0", 4)}));
    EXPECT_EQ(Fetch(SquaresKey, "twitch"), (StoredValue{REG_DWORD, std::string("\1\0\0\0", 4)}));
    EXPECT_EQ(Fetch(SquaresKey, "trails"), (StoredValue{REG_DWORD, std::string("\1\0\0\0", 4)}));
    // The id of the choice is stored, not its index 0 or its label "Red".
    EXPECT_EQ(Fetch(SquaresKey, "bg"), (StoredValue{REG_SZ, std::string("red\0", 4)}));
    EXPECT_EQ(ReadChosenValues(squares), chosen);
    EXPECT_EQ(ChosenArguments(squares),
              (Words{"--delay", "75000", "--speed=3.0", "--twitch", "--bg", "#FF0000"}));
}

// Storing reports a failure to its caller, unlike reading, which falls back to the default.
TEST_F(ProgramOptionsTest, StoringWhereTheKeyCannotBeMadeRaises) {
    Deny(SquaresKey, "", "create");
    EXPECT_THROW(StoreChosenValues(Squares(), SquaresDefaults), ERegistryException);
}

// An inverted option's control runs the other way: its high end is the
// program's low value.
TEST_F(ProgramOptionsTest, AnInvertedNumbersPositionRunsAgainstItsValue) {
    const TNumberOption delay = std::get<TNumberOption>(Squares().Options[0]);
    EXPECT_EQ(LowestPosition(delay), 0);
    EXPECT_EQ(HighestPosition(delay), 100000);
    // The position is lowest + highest - value: 0 + 100000 - 25000 = 75000. The same sum turns a
    // position back into its value.
    EXPECT_EQ(PositionOf(delay, 25000), 75000);
    EXPECT_EQ(PositionOf(delay, 0), 100000);
    EXPECT_EQ(ValueAt(delay, 75000), 25000);
    EXPECT_EQ(ValueAt(delay, 100000), 0);
    // The stored and passed value is the program's, not the position.
    StoreChosenValues(Squares(), {ValueAt(delay, 90000), 1.0, false, true, std::size_t{1}});
    EXPECT_EQ(Fetch(SquaresKey, "delay"), (StoredValue{REG_SZ, std::string("10000\0", 6)}));
    EXPECT_EQ(ChosenArguments(Squares()), (Words{"--delay", "10000"}));
}

TEST_F(ProgramOptionsTest, ADecimalNumberMovesInStepsOfItsLastDigit) {
    TNumberOption speed = std::get<TNumberOption>(Squares().Options[1]);
    EXPECT_EQ(LowestPosition(speed), 1);
    EXPECT_EQ(HighestPosition(speed), 100);
    EXPECT_EQ(PositionOf(speed, 2.5), 25);
    EXPECT_EQ(ValueAt(speed, 25), 2.5);
    // Compared exactly, so position 1 must give the very double that the literal 0.1 stands for.
    EXPECT_EQ(ValueAt(speed, 1), 0.1);
    EXPECT_EQ(ValueAt(speed, 100), 10);

    // A range across zero, inverted, with two decimals: the positions run from -25 to 75, and 0.5,
    // which is 50 hundredths, stands at -25 + 75 - 50 = 0.
    speed.Low = -0.25;
    speed.High = 0.75;
    speed.Decimals = 2;
    speed.Inverted = true;
    EXPECT_EQ(LowestPosition(speed), -25);
    EXPECT_EQ(HighestPosition(speed), 75);
    EXPECT_EQ(PositionOf(speed, 0.5), 0);
    EXPECT_EQ(ValueAt(speed, 0), 0.5);
    EXPECT_EQ(ValueAt(speed, 75), -0.25);
    EXPECT_EQ(ValueAt(speed, -25), 0.75);
}

TEST_F(ProgramOptionsTest, ANegativeDecimalIsStoredAndPassedWithItsDigits) {
    TDisplayProgramDescription program{"tilt", "Tilt", {}, {}};
    TNumberOption tilt;
    tilt.Id = "tilt";
    tilt.Low = -1;
    tilt.High = 1;
    tilt.Default = 0;
    tilt.Decimals = 2;
    tilt.Argument = "-tilt %";
    program.Options = {tilt};
    StoreChosenValues(program, {-0.5});
    // Two decimals are kept even where the last is zero, so -0.5 becomes "-0.50", in the hive and
    // in the argument.
    EXPECT_EQ(Fetch(ProgramOptionsKey("tilt"), "tilt"),
              (StoredValue{REG_SZ, std::string("-0.50\0", 6)}));
    EXPECT_EQ(ChosenArguments(program), (Words{"-tilt", "-0.50"}));
    // Negative zero printed as it is would read "-0.00". It has to be stored without the sign, and
    // as it equals the default 0 it passes nothing.
    StoreChosenValues(program, {-0.0});
    EXPECT_EQ(Fetch(ProgramOptionsKey("tilt"), "tilt"),
              (StoredValue{REG_SZ, std::string("0.00\0", 5)}));
    EXPECT_EQ(ChosenArguments(program), Words());
}

} // namespace
