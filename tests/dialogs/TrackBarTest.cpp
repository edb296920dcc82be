// SPDX-License-Identifier: GPL-2.0-or-later
// The track bar on a form of its own, moved by keys and clicks as a user
// moves it.
#include "platform/dialogs/TrackBar.h"

#include "platform/dialogs/ControlWidget.h"
#include "platform/dialogs/DialogForm.h"

#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Puts one track bar on a visible form, drives it by setters, key presses and mouse clicks, and
// compares its position with the expected one. The form's change handler logs the position at each
// report, so a test can check both where the bar ended and how often it reported. The fixture
// makes a new form before each test and releases it afterwards, so no log carries over.
class TrackBarForm : public TDialogForm {
public:
    TrackBarForm() : TDialogForm("frmTrackBar"), Bar(*this, "Bar") {
        ClientWidth = 240;
        ClientHeight = 60;
        Visible = true;
        Bar.SetBounds(10, 10, 220, 32);
        Bar.SetTabOrder(0);
        Bar.OnChange = [this](TObject *) { Changes.push_back(Bar.Position()); };
    }

    TTrackBar Bar;
    // The position after each change.
    std::vector<std::int32_t> Changes;
};

class TrackBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application->Initialize();
        FForm = Application->Own(std::make_unique<TrackBarForm>());
        // A failed assertion here ends SetUp and skips the test body, so no key or click goes to a
        // window that never became active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(FForm->Client().Widget));
        Slider()->setFocus();
    }
    void TearDown() override { Application->ReleaseForm(FForm); }

    QSlider *Slider() const { return WidgetOf<QSlider>(FForm->Bar); }
    TTrackBar &Bar() { return FForm->Bar; }

    // Clicks the channel at the given fraction of its length.
    void ClickChannelAt(double fraction) {
        QStyleOptionSlider option;
        option.initFrom(Slider());
        const QRect groove = Slider()->style()->subControlRect(QStyle::CC_Slider, &option,
                                                               QStyle::SC_SliderGroove, Slider());
        // The fraction must stay below 1: left plus the full width is one pixel past the groove's
        // last column.
        const QPoint point(groove.left() + static_cast<int>(groove.width() * fraction),
                           Slider()->height() / 2);
        QTest::mouseClick(Slider(), Qt::LeftButton, {}, point);
    }

    TrackBarForm *FForm = nullptr;
};

TEST_F(TrackBarTest, ThePositionStaysWithinTheRangeAndEveryChangeIsReported) {
    EXPECT_EQ(Bar().Min(), 0);
    EXPECT_EQ(Bar().Max(), 10);
    EXPECT_EQ(Bar().Position(), 0);
    Bar().SetPosition(50);
    EXPECT_EQ(Bar().Position(), 10);
    Bar().SetPosition(-5);
    EXPECT_EQ(Bar().Position(), 0);
    // A minimum above the maximum of 10 drags the maximum and the position up to 20; SetMax(5)
    // below does the same downwards.
    Bar().SetMin(20);
    EXPECT_EQ(Bar().Max(), 20);
    EXPECT_EQ(Bar().Position(), 20);
    Bar().SetMax(5);
    EXPECT_EQ(Bar().Min(), 5);
    EXPECT_EQ(Bar().Position(), 5);
    // The position is 5 already, so this adds no entry and the log stays at four.
    Bar().SetPosition(5);
    EXPECT_EQ(FForm->Changes, (std::vector<std::int32_t>{10, 0, 20, 5}));
}

TEST_F(TrackBarTest, KeysMoveByTheLineAndPageSizesAndStopAtTheEnds) {
    Bar().SetMin(-100);
    Bar().SetMax(100);
    Bar().SetLineSize(3);
    Bar().SetPageSize(40);
    struct Case {
        Qt::Key key;
        std::int32_t position;
    };
    const Case cases[] = {
        {Qt::Key_Right, 3},     {Qt::Key_Up, 6},      {Qt::Key_Left, 3},     {Qt::Key_Down, 0},
        {Qt::Key_PageUp, 40},   {Qt::Key_PageUp, 80}, {Qt::Key_PageUp, 100}, {Qt::Key_Right, 100},
        {Qt::Key_PageDown, 60}, {Qt::Key_Home, -100}, {Qt::Key_Left, -100},  {Qt::Key_End, 100},
    };
    Bar().SetPosition(0);
    // Drops what the calls above logged, so the list below holds the key presses alone: twelve
    // keys but ten entries, as Right at 100 and Left at -100 move nothing.
    FForm->Changes.clear();
    for (const Case &step : cases) {
        QTest::keyClick(Slider(), step.key);
        EXPECT_EQ(Bar().Position(), step.position) << QTest::toString(step.key);
    }
    EXPECT_EQ(FForm->Changes, (std::vector<std::int32_t>{3, 6, 3, 0, 40, 80, 100, 60, -100, 100}));
}

TEST_F(TrackBarTest, AClickInTheChannelMovesByAPageTowardsTheClick) {
    Bar().SetMax(100);
    Bar().SetPageSize(25);
    Bar().SetPosition(50);
    // The click lies near 95 on the scale, yet the bar goes one page, from 50 to 75, and not to
    // the click.
    ClickChannelAt(0.95);
    EXPECT_EQ(Bar().Position(), 75);
    ClickChannelAt(0.05);
    EXPECT_EQ(Bar().Position(), 50);
}

} // namespace
