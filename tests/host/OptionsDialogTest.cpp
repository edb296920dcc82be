// SPDX-License-Identifier: GPL-2.0-or-later
// The settings dialog made from a display program's description, driven
// as a user drives it, against a temporary hive.
#include "host/OptionsDialog.h"

#include "platform/dialogs/ControlWidget.h"
#include "platform/registry/Registry.h"
#include "tests/host/SampleOptions.h"
#include "tests/support/TempHive.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// The tests read the installed description, so the labels, ranges and defaults spelled out below
// are that file's own. Where it cannot be read, PopSquares() reports this path.
constexpr char PopSquaresDescription[] = "/usr/share/xscreensaver/config/popsquares.xml";
// Written out in full instead of being built with ProgramOptionsKey(), so that a change in where
// options are kept makes the tests that store or fetch here fail.
constexpr char PopSquaresKey[] = "Software\\Halvane\\Display programs\\popsquares";
// The highest a dialog's client may be to fit a 768-pixel-high screen with
// its window's frame and a panel.
constexpr int HighestDialog = 680;

// What one track bar shows.
struct ShownTrackBar {
    std::string Label;
    int Min;
    int Max;
    // The slider's own position, which for an inverted option is not the program's value: a delay
    // of 25000 in 0..100000 stands at 75000.
    int Position;
    std::string LowLabel;
    std::string HighLabel;
    // Compares member by member, so that one EXPECT_EQ checks the label, the range, the position
    // and both end labels.
    bool operator==(const ShownTrackBar &) const = default;
};

struct ShownSpinEdit {
    std::string Label;
    int Min;
    int Max;
    int Value;
    bool operator==(const ShownSpinEdit &) const = default;
};

struct ShownList {
    Words Items;
    std::string Chosen;
    bool operator==(const ShownList &) const = default;
};

struct ShownCheckBox {
    std::string Caption;
    bool Checked;
    bool operator==(const ShownCheckBox &) const = default;
};

// GoogleTest finds PrintTo by the argument's namespace, so it has to stand in the same namespace
// as the struct. Without it a failed comparison would print raw bytes.
void PrintTo(const ShownTrackBar &bar, std::ostream *out) {
    *out << bar.Label << " " << bar.Min << ".." << bar.Max << " at " << bar.Position << " ("
         << bar.LowLabel << "/" << bar.HighLabel << ")";
}

void PrintTo(const ShownSpinEdit &edit, std::ostream *out) {
    *out << edit.Label << " " << edit.Min << ".." << edit.Max << " = " << edit.Value;
}

void PrintTo(const ShownCheckBox &box, std::ostream *out) {
    *out << box.Caption << (box.Checked ? " [x]" : " [ ]");
}

// Gives each test a temporary hive and opens dialogs on it. The helpers find a control by its
// object name, which is the option's id, and its labels by that id with "Label", "Low" or "High"
// added. Reading goes through the Qt widgets and input through simulated clicks and keys, so the
// tests see what a user would see.
class OptionsDialogTest : public TempHive {
protected:
    // The hive is set up before the application and the dialogs, so that what they read and store
    // goes to the temporary one. TearDown() goes the other way round.
    void SetUp() override {
        TempHive::SetUp();
        Application->Initialize();
    }
    // OK and Cancel hide a form but leave it in being, since tests ask for its visibility
    // afterwards. So all forms that Open() made are released here, and the events pending after
    // that run while the hive still stands.
    void TearDown() override {
        for (TfrmProgramOptions *form : FOpened)
            Application->ReleaseForm(form);
        QCoreApplication::processEvents();
        TempHive::TearDown();
    }

    // A function that returns a value cannot use ASSERT_TRUE. A failed read is therefore recorded
    // and an empty description returned, so that the empty optional is not dereferenced.
    static TDisplayProgramDescription PopSquares() {
        const auto description = ReadDescription(PopSquaresDescription);
        EXPECT_TRUE(description) << PopSquaresDescription;
        return description.value_or(TDisplayProgramDescription{});
    }

    // The application owns the form, and the reference returned is good until TearDown(). The wait
    // matters for the keyboard tests: a widget gets the focus from setFocus() only once its window
    // is active.
    TfrmProgramOptions &Open(const TDisplayProgramDescription &description) {
        TfrmProgramOptions *form =
            Application->Own(std::make_unique<TfrmProgramOptions>(description));
        FOpened.push_back(form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(form->Client().Widget));
        return *form;
    }

    static QWidget &WindowOf(const TfrmProgramOptions &form) { return *form.Client().Widget; }

    // A missing label gives a text with its name, so that it turns up in the failed comparison
    // instead of ending the run on a null pointer.
    static std::string LabelText(const TfrmProgramOptions &form, const std::string &name) {
        const auto *label = WindowOf(form).findChild<QLabel *>(QString::fromStdString(name));
        return label ? label->text().toStdString() : "(no label " + name + ")";
    }

    // findChild() matches the type as well as the name, so asking for a QSlider also checks that
    // the option was given a track bar and not another control.
    template <typename T> static T &Input(const TfrmProgramOptions &form, const std::string &id) {
        T *found = WindowOf(form).findChild<T *>(QString::fromStdString(id));
        EXPECT_NE(found, nullptr) << id;
        return *found;
    }

    static ShownTrackBar TrackBar(const TfrmProgramOptions &form, const std::string &id) {
        const QSlider &bar = Input<QSlider>(form, id);
        return {LabelText(form, id + "Label"),
                bar.minimum(),
                bar.maximum(),
                bar.value(),
                LabelText(form, id + "Low"),
                LabelText(form, id + "High")};
    }

    // Takes the option's place in the description, not its id, because CheckValue() belongs to the
    // TSpinEdit and not to the Qt widget. std::get throws if the option at that place has another
    // kind of control. For "Subdivision" the two far values come back as 1 and 64, and the edit,
    // being const here, keeps its 5.
    static ShownSpinEdit SpinEdit(const TfrmProgramOptions &form, std::size_t option) {
        const TSpinEdit &edit = *std::get<TSpinEdit *>(form.OptionControls().at(option));
        const std::string id = WidgetOf<QSpinBox>(edit)->objectName().toStdString();
        // The range is what assigning a value far outside it keeps.
        return {LabelText(form, id + "Label"), edit.CheckValue(-1000000), edit.CheckValue(1000000),
                edit.Value()};
    }

    // The items are gathered in the order the box lists them, so a comparison checks their order
    // too.
    static ShownList List(const TfrmProgramOptions &form, const std::string &id) {
        const QComboBox &box = Input<QComboBox>(form, id);
        ShownList shown{{}, box.currentText().toStdString()};
        for (int i = 0; i < box.count(); ++i)
            shown.Items.push_back(box.itemText(i).toStdString());
        return shown;
    }

    static ShownCheckBox CheckBox(const TfrmProgramOptions &form, const std::string &id) {
        const QCheckBox &box = Input<QCheckBox>(form, id);
        return {box.text().toStdString(), box.isChecked()};
    }

    // A click on the box, left of its caption.
    static void Toggle(const TfrmProgramOptions &form, const std::string &id) {
        QCheckBox &box = Input<QCheckBox>(form, id);
        // Without a point QTest clicks the centre of the widget, which in a box much wider than
        // its caption can lie beyond the part that reacts. Half the height from the left edge
        // falls on the box itself: at 20 pixels high, the point (10, 10).
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.height() / 2, box.height() / 2));
    }

    static void Press(const TButton &button) {
        QTest::mouseClick(WidgetOf<QPushButton>(button), Qt::LeftButton);
    }

    // Not owned, only remembered for TearDown(). GoogleTest makes a new fixture object for each
    // test, so the list starts empty.
    std::vector<TfrmProgramOptions *> FOpened;
};

const Words BackgroundColours{"Light red",  "Light yellow", "Light green",
                              "Light cyan", "Light blue",   "Light magenta"};
const Words ForegroundColours{"Dark red",  "Dark yellow", "Dark green",
                              "Dark cyan", "Dark blue",   "Dark magenta"};

TEST_F(OptionsDialogTest, ShowsEveryOptionWithItsLabelRangeAndDefault) {
    const TfrmProgramOptions &form = Open(PopSquares());
    EXPECT_EQ(WindowOf(form).windowTitle(), "Pop Squares Settings");
    // An ASSERT, because the lines below pick options by their place.
    ASSERT_EQ(form.OptionControls().size(), 8u);
    // The frame rate runs against the program's delay.
    EXPECT_EQ(TrackBar(form, "delay"),
              (ShownTrackBar{"Frame rate", 0, 100000, 75000, "Low", "High"}));
    EXPECT_EQ(SpinEdit(form, 1), (ShownSpinEdit{"Subdivision", 1, 64, 5}));
    EXPECT_EQ(SpinEdit(form, 2), (ShownSpinEdit{"Border", 0, 5, 1}));
    EXPECT_EQ(SpinEdit(form, 3), (ShownSpinEdit{"Number of colors", 1, 512, 128}));
    EXPECT_EQ(List(form, "bg"), (ShownList{BackgroundColours, "Light blue"}));
    EXPECT_EQ(List(form, "fg"), (ShownList{ForegroundColours, "Dark blue"}));
    EXPECT_EQ(CheckBox(form, "twitch"), (ShownCheckBox{"Twitch", false}));
    EXPECT_EQ(CheckBox(form, "showfps"), (ShownCheckBox{"Show frame rate", false}));
}

// Usable and unusable values are mixed to show that a bad one costs only its own option. The
// subdivision 65 is one above the highest, 64, and falls back to 5 instead of being cut to 64;
// "black" is not a choice of "fg"; and "showfps" is text where a flag has to be a DWORD.
TEST_F(OptionsDialogTest, ShowsTheStoredValuesAndTheDefaultsForWhatIsNotUsable) {
    StoreText(PopSquaresKey, "delay", "10000");
    StoreText(PopSquaresKey, "subdivision", "65");
    StoreText(PopSquaresKey, "border", "3");
    StoreText(PopSquaresKey, "bg", "lgreen");
    StoreText(PopSquaresKey, "fg", "black");
    StoreDword(PopSquaresKey, "twitch", 1);
    StoreText(PopSquaresKey, "showfps", "1");
    const TfrmProgramOptions &form = Open(PopSquares());
    // The stored delay of 10000 on the inverted bar: 100000 - 10000.
    EXPECT_EQ(TrackBar(form, "delay").Position, 90000);
    EXPECT_EQ(SpinEdit(form, 1).Value, 5);
    EXPECT_EQ(SpinEdit(form, 2).Value, 3);
    EXPECT_EQ(List(form, "bg").Chosen, "Light green");
    EXPECT_EQ(List(form, "fg").Chosen, "Dark blue");
    EXPECT_TRUE(CheckBox(form, "twitch").Checked);
    EXPECT_FALSE(CheckBox(form, "showfps").Checked);
}

TEST_F(OptionsDialogTest, OkStoresWhatTheControlsShowAndTheProgramIsPassedIt) {
    TfrmProgramOptions &form = Open(PopSquares());
    QSlider &delay = Input<QSlider>(form, "delay");
    delay.setFocus();
    // End moves the bar to 100000, its highest position, which is a delay of 0.
    QTest::keyClick(&delay, Qt::Key_End);
    QSpinBox &subdivision = Input<QSpinBox>(form, "subdivision");
    subdivision.setFocus();
    QTest::keyClick(&subdivision, Qt::Key_Up);
    QComboBox &background = Input<QComboBox>(form, "bg");
    background.setFocus();
    // Home picks the first item, "Light red", in place of the default "Light blue".
    QTest::keyClick(&background, Qt::Key_Home);
    Toggle(form, "twitch");

    Press(form.btnOK);
    EXPECT_FALSE(WindowOf(form).isVisible());
    // The stored text includes its closing null, so the expected string needs an explicit length:
    // built from the literal alone it would stop before the null.
    EXPECT_EQ(Fetch(PopSquaresKey, "delay"), (StoredValue{REG_SZ, std::string("0\0", 2)}));
    EXPECT_EQ(Fetch(PopSquaresKey, "subdivision"), (StoredValue{REG_SZ, std::string("6\0", 2)}));
    EXPECT_EQ(Fetch(PopSquaresKey, "bg"), (StoredValue{REG_SZ, std::string("lred\0", 5)}));
    EXPECT_EQ(Fetch(PopSquaresKey, "twitch"), (StoredValue{REG_DWORD, std::string("\1\0\0\0", 4)}));
    // Border, number of colors, "fg" and "showfps" were left at their defaults and so add no
    // words, although OK was pressed for the whole dialog.
    EXPECT_EQ(ChosenArguments(PopSquares()),
              (Words{"--delay", "0", "--subdivision", "6", "--bg", "#FF0000", "--twitch"}));

    // Opened again, it shows what was stored.
    const TfrmProgramOptions &again = Open(PopSquares());
    EXPECT_EQ(TrackBar(again, "delay").Position, 100000);
    EXPECT_EQ(SpinEdit(again, 1).Value, 6);
    EXPECT_EQ(List(again, "bg").Chosen, "Light red");
    EXPECT_TRUE(CheckBox(again, "twitch").Checked);
}

// The highest number of colors is 512, so the typed 999 is stored as 512. This differs from an
// out-of-range number already in the hive, which reads as the default.
TEST_F(OptionsDialogTest, OkStoresATypedNumberOutsideTheRangeAsItsNearestEnd) {
    TfrmProgramOptions &form = Open(PopSquares());
    QSpinBox &colours = Input<QSpinBox>(form, "ncolors");
    colours.setFocus();
    // Makes the typed digits replace the 128 shown instead of joining it.
    colours.selectAll();
    QTest::keyClicks(&colours, "999");
    // Enter presses OK with the focus still in the box.
    QTest::keyClick(&colours, Qt::Key_Return);
    EXPECT_FALSE(WindowOf(form).isVisible());
    EXPECT_EQ(ChosenArguments(PopSquares()), (Words{"--ncolors", "512"}));
}

TEST_F(OptionsDialogTest, CancelStoresNothingWhateverWasChanged) {
    TfrmProgramOptions &form = Open(PopSquares());
    QSlider &delay = Input<QSlider>(form, "delay");
    delay.setFocus();
    QTest::keyClick(&delay, Qt::Key_Home);
    Toggle(form, "showfps");
    Press(form.btnCancel);
    EXPECT_FALSE(WindowOf(form).isVisible());
    // Not even an empty key may be left, which also shows that merely opening the dialog writes
    // nothing.
    EXPECT_FALSE(KeyExists(PopSquaresKey));
}

// With one decimal a position is ten times the value: 2.5 stands at 25, one key step to the right
// gives 26, and OK stores that as 2.6. The end labels show values, not the positions 1 and 100.
TEST_F(OptionsDialogTest, ADecimalNumberMovesInStepsOfItsLastDigitAndShowsItsEnds) {
    const TDisplayProgramDescription program{"drift", "Drift", {}, {DecimalSpeed()}};
    StoreText(ProgramOptionsKey("drift"), "speed", "2.5");

    TfrmProgramOptions &form = Open(program);
    // A spin box holds whole numbers only: a decimal one is on a track bar.
    EXPECT_EQ(TrackBar(form, "speed"), (ShownTrackBar{"Speed", 1, 100, 25, "0.1", "10.0"}));
    QSlider &bar = Input<QSlider>(form, "speed");
    bar.setFocus();
    QTest::keyClick(&bar, Qt::Key_Right);
    Press(form.btnOK);
    EXPECT_EQ(ChosenArguments(program), (Words{"--speed=2.6"}));
}

// A description of many options, of every kind.
TDisplayProgramDescription ManyOptions(int count) {
    TDisplayProgramDescription program{"many", "Many Options", {}, {}};
    for (int i = 0; i < count; ++i) {
        const std::string id = "option" + std::to_string(i);
        // The four kinds take turns, so a count of 8 gives two of each, while a count of 1 gives
        // just the first kind.
        switch (i % 4) {
        case 0: {
            TNumberOption number;
            number.Id = id;
            number.Label = "Number " + std::to_string(i);
            number.High = 100;
            number.Argument = "-" + id + " %";
            program.Options.emplace_back(number);
            break;
        }
        case 1: {
            TNumberOption number;
            number.Id = id;
            number.Label = "Count " + std::to_string(i);
            number.Control = TNumberControl::SpinButton;
            number.High = 10;
            number.Argument = "-" + id + " %";
            program.Options.emplace_back(number);
            break;
        }
        case 2:
            program.Options.emplace_back(
                TBooleanOption{id, "Flag " + std::to_string(i), "-" + id, ""});
            break;
        default:
            // The default is the first choice, whose argument is empty; only "b" would add a word.
            program.Options.emplace_back(TChoiceOption{id, {{"a", "A", ""}, {"b", "B", "-b"}}, 0});
        }
    }
    return program;
}

TEST_F(OptionsDialogTest, ALongListOfOptionsFillsColumnsThatFitTheScreenWithoutOverlapping) {
    for (const int count : {1, 8, 24, 40}) {
        SCOPED_TRACE(count);
        // The dialogs of earlier rounds stay open until TearDown(), so each count gets a form of
        // its own.
        const TfrmProgramOptions &form = Open(ManyOptions(count));
        const QWidget &window = WindowOf(form);
        EXPECT_LE(window.height(), HighestDialog);
        std::vector<QRect> taken;
        // Only direct children are compared, since their geometry is in the window's coordinates
        // and a nested widget would rightly overlap its parent.
        for (const QWidget *child : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            const QRect area = child->geometry();
            EXPECT_TRUE(window.rect().contains(area)) << child->objectName().toStdString();
            // Each area is checked against those before it, which covers every pair once.
            for (const QRect &other : taken)
                EXPECT_FALSE(area.intersects(other)) << child->objectName().toStdString();
            taken.push_back(area);
        }
        EXPECT_EQ(form.OptionControls().size(), static_cast<std::size_t>(count));
    }
}

} // namespace
