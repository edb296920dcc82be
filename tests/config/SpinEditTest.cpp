// SPDX-License-Identifier: GPL-2.0-or-later
// The spin edits' contract: clamping, stepping, a refused editor, and the
// clamping of a shown value when the focus leaves.
#include "platform/dialogs/DialogForm.h"
#include "tests/config/ConfigFixture.h"

#include <QClipboard>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>

namespace {

using SpinEditTest = ConfigDialogTest;

// Clicks the spin box's up or down button, where its style draws it.
void ClickButton(QSpinBox &box, QStyle::SubControl button) {
    // The style works out the button's rectangle from this option, so frame and button symbols are
    // copied from the box; with other values the click could land beside the button. Both steps
    // are marked enabled even at the end of the range, where the tests click too.
    QStyleOptionSpinBox option;
    option.initFrom(&box);
    option.subControls = QStyle::SC_All;
    option.frame = box.hasFrame();
    option.buttonSymbols = box.buttonSymbols();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const QRect area = box.style()->subControlRect(QStyle::CC_SpinBox, &option, button, &box);
    ASSERT_FALSE(area.isEmpty());
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, area.center());
}

// Starting at the ends of the range, 10 and 1, shows that a step outwards changes nothing. Then 10
// goes to 8 by one click and one key, and 1 goes to 4 by one click and two keys.
TEST_F(SpinEditTest, ButtonsAndArrowKeysStepByOneWithinTheRange) {
    StoreText(ConfigKey, "Distance", "10");
    StoreText(ConfigKey, "Speed", "1");
    TfrmConfig &form = Open();
    QSpinBox &distance = *WidgetOf<QSpinBox>(form.spnDistance);
    QSpinBox &speed = *WidgetOf<QSpinBox>(form.spnSpeed);

    ClickButton(distance, QStyle::SC_SpinBoxUp);
    EXPECT_EQ(distance.text(), "10") << "up at the maximum";
    ClickButton(speed, QStyle::SC_SpinBoxDown);
    EXPECT_EQ(speed.text(), "1") << "down at the minimum";

    ClickButton(distance, QStyle::SC_SpinBoxDown);
    QTest::keyClick(&distance, Qt::Key_Down);
    EXPECT_EQ(distance.text(), "8");
    ClickButton(speed, QStyle::SC_SpinBoxUp);
    QTest::keyClick(&speed, Qt::Key_Up);
    QTest::keyClick(&speed, Qt::Key_Up);
    EXPECT_EQ(speed.text(), "4");
    EXPECT_EQ(form.spnDistance.Value(), 8);
    EXPECT_EQ(form.spnSpeed.Value(), 4);
}

TEST_F(SpinEditTest, TypingPastingAndCuttingAreRefused) {
    TfrmConfig &form = Open();
    QSpinBox &distance = *WidgetOf<QSpinBox>(form.spnDistance);
    distance.setFocus();
    // The clipboard's 7 and the typed 5 both differ from the shown 3, so an accepted paste or key
    // would be seen.
    QApplication::clipboard()->setText("7");
    QTest::keyClicks(&distance, "5");
    QTest::keyClick(&distance, Qt::Key_Backspace);
    // Everything is selected first, so that a cut that worked would empty the field.
    QTest::keyClick(&distance, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&distance, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(&distance, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(distance.text(), "3");
    EXPECT_EQ(form.spnDistance.Value(), 3);
}

// A form with one spin edit that may be typed into, and a button to take
// the focus away from it.
class TypedSpinForm : public TDialogForm {
public:
    TypedSpinForm() : TDialogForm("TypedSpinForm"), Spin(*this, "Spin"), Other(*this, "Other") {
        ClientWidth = 200;
        ClientHeight = 100;
        Spin.SetBounds(8, 8, 60, 22);
        Spin.SetTabOrder(0);
        Other.SetBounds(8, 40, 75, 23);
        Other.SetTabOrder(1);
    }

    TSpinEdit Spin;
    TButton Other;
};

TEST_F(SpinEditTest, EqualBoundsDoNotClampAndLosingTheFocusClampsWhatIsShown) {
    TypedSpinForm &form = *Application->Own(std::make_unique<TypedSpinForm>());
    form.Show();
    // The focus moves reliably only in an active window, and the clamping below hangs on losing
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.Client().Widget));
    QSpinBox &box = *WidgetOf<QSpinBox>(form.Spin);

    // 25 lies outside the later range 1 to 10. Setting the bounds does not touch it; leaving the
    // box with Tab brings it down to 10.
    form.Spin.SetValue(25);
    EXPECT_EQ(box.text(), "25") << "no range while both bounds are 0";
    form.Spin.SetMinValue(1);
    form.Spin.SetMaxValue(10);
    EXPECT_EQ(box.text(), "25") << "a new range leaves the shown value";
    EXPECT_EQ(form.Spin.Value(), 25);

    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Tab);
    EXPECT_TRUE(WidgetOf<QWidget>(form.Other)->hasFocus());
    EXPECT_EQ(box.text(), "10");

    box.setFocus();
    QLineEdit *editor = box.findChild<QLineEdit *>();
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    // The focus is still in the box here, so the 1 comes from reading the emptied text and not
    // from the clamping on leaving.
    EXPECT_EQ(form.Spin.Value(), 1) << "text that is no integer reads as the minimum";
    Application->ReleaseForm(&form);
}

} // namespace
