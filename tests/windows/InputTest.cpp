// SPDX-License-Identifier: GPL-2.0-or-later
// Qt's key and mouse events as the parameters of the key and mouse messages.
#include "platform/windows/Input.h"

#include "tests/support/GuiApplication.h"

#include <gtest/gtest.h>

namespace {

constexpr LPARAM AltContextBit = LPARAM{1} << 29;

struct KeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    UINT message;
    WPARAM virtualKey;
    LPARAM data;
};

// Events name their input device, which belongs to the application.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureGuiApplication(); }
};

TEST_F(InputTest, KeysBecomeKeyOrSystemKeyMessages) {
    const KeyCase cases[] = {
        {Qt::Key_A, Qt::NoModifier, WM_KEYDOWN, 'A', 1},
        {Qt::Key_7, Qt::NoModifier, WM_KEYDOWN, '7', 1},
        {Qt::Key_Escape, Qt::NoModifier, WM_KEYDOWN, VK_ESCAPE, 1},
        {Qt::Key_Return, Qt::NoModifier, WM_KEYDOWN, VK_RETURN, 1},
        {Qt::Key_Enter, Qt::KeypadModifier, WM_KEYDOWN, VK_RETURN, 1},
        {Qt::Key_Shift, Qt::ShiftModifier, WM_KEYDOWN, VK_SHIFT, 1},
        {Qt::Key_F1, Qt::NoModifier, WM_KEYDOWN, VK_F1, 1},
        {Qt::Key_F10, Qt::NoModifier, WM_SYSKEYDOWN, VK_F10, 1},
        {Qt::Key_X, Qt::AltModifier, WM_SYSKEYDOWN, 'X', 1 | AltContextBit},
        // X reports the state before the press; Qt turns it into the state
        // after it, so the Alt key itself arrives with Alt held.
        {Qt::Key_Alt, Qt::NoModifier, WM_SYSKEYDOWN, VK_MENU, 1 | AltContextBit},
        {Qt::Key_Down, Qt::ControlModifier, WM_KEYDOWN, VK_DOWN, 1},
        {Qt::Key_Eacute, Qt::NoModifier, WM_KEYDOWN, VK_OTHER, 1},
    };
    for (const KeyCase &row : cases) {
        const QKeyEvent event(QEvent::KeyPress, row.key, row.modifiers);
        SCOPED_TRACE(row.key);
        EXPECT_EQ(KeyMessage(event), row.message);
        EXPECT_EQ(VirtualKey(event), row.virtualKey);
        EXPECT_EQ(KeyData(event), row.data);
    }
}

TEST_F(InputTest, ButtonsBecomeTheirMessagesAndOthersNone) {
    EXPECT_EQ(ButtonMessage(Qt::LeftButton, true), WM_LBUTTONDOWN);
    EXPECT_EQ(ButtonMessage(Qt::LeftButton, false), WM_LBUTTONUP);
    EXPECT_EQ(ButtonMessage(Qt::RightButton, true), WM_RBUTTONDOWN);
    EXPECT_EQ(ButtonMessage(Qt::RightButton, false), WM_RBUTTONUP);
    EXPECT_EQ(ButtonMessage(Qt::MiddleButton, true), WM_MBUTTONDOWN);
    EXPECT_EQ(ButtonMessage(Qt::MiddleButton, false), WM_MBUTTONUP);
    EXPECT_EQ(ButtonMessage(Qt::BackButton, true), 0u);
}

TEST_F(InputTest, MouseParametersCarryHeldKeysAndSignedPositions) {
    const QMouseEvent event(QEvent::MouseMove, QPointF(-3, 700), QPointF(-3, 700), Qt::NoButton,
                            Qt::LeftButton | Qt::MiddleButton,
                            Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(MouseKeys(event), MK_LBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL);
    // Each coordinate in 16 bits: -3 as 0xFFFD.
    EXPECT_EQ(MousePosition(event, 1.0), (LPARAM{700} << 16) | 0xFFFD);
    // In device pixels of a window scaled by 1.5.
    EXPECT_EQ(MousePosition(event, 1.5), (LPARAM{1050} << 16) | static_cast<LPARAM>(0xFFFB));
}

} // namespace
