// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/Input.h"

#include <array>
#include <utility>

namespace {

// Turns one Qt key or mouse event into a message number and its packed parameters, keeping nothing
// between calls. PlatformWindow posts the results; for a button it asks for the message first and
// posts nothing when that is 0.
constexpr LPARAM SingleRepeat = 1;
constexpr LPARAM AltContextBit = LPARAM{1} << 29;
constexpr int CoordinateBits = 16;
constexpr LPARAM CoordinateMask = 0xFFFF;
constexpr int FunctionKeys = 12;

// Qt's codes for letters and digits are their ASCII capitals, as ours are.
bool IsLetterOrDigit(int key) {
    return (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
}

// Searched only after letters, digits and function keys; both Enter keys give the same code.
constexpr std::array<std::pair<int, WPARAM>, 13> NamedKeys{{
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
}};

} // namespace

UINT KeyMessage(const QKeyEvent &event) {
    const bool system = event.key() == Qt::Key_F10 || (event.modifiers() & Qt::AltModifier);
    return system ? WM_SYSKEYDOWN : WM_KEYDOWN;
}

WPARAM VirtualKey(const QKeyEvent &event) {
    const int key = event.key();
    if (IsLetterOrDigit(key))
        return static_cast<WPARAM>(key);
    // Both sets of codes run without gaps, so the offset carries over: F3 gives VK_F1 + 2, while
    // F13 falls through to VK_OTHER.
    if (key >= Qt::Key_F1 && key < Qt::Key_F1 + FunctionKeys)
        return VK_F1 + static_cast<WPARAM>(key - Qt::Key_F1);
    for (const auto &[qtKey, virtualKey] : NamedKeys) {
        if (qtKey == key)
            return virtualKey;
    }
    return VK_OTHER;
}

LPARAM KeyData(const QKeyEvent &event) {
    return SingleRepeat | ((event.modifiers() & Qt::AltModifier) ? AltContextBit : 0);
}

UINT ButtonMessage(Qt::MouseButton button, bool pressed) {
    switch (button) {
    case Qt::LeftButton:
        return pressed ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case Qt::RightButton:
        return pressed ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case Qt::MiddleButton:
        return pressed ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default:
        return 0;
    }
}

WPARAM MouseKeys(const QMouseEvent &event) {
    WPARAM keys = 0;
    // Qt's buttons() is the state after the event, so the release of the left button comes without
    // MK_LBUTTON.
    if (event.buttons() & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (event.buttons() & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (event.buttons() & Qt::MiddleButton)
        keys |= MK_MBUTTON;
    if (event.modifiers() & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (event.modifiers() & Qt::ControlModifier)
        keys |= MK_CONTROL;
    return keys;
}

LPARAM MousePosition(const QMouseEvent &event, qreal ratio) {
    // Scaled before rounding: 10.4 at ratio 1.5 is 15.6 and gives 16, where rounding first would
    // give 15.
    const QPoint position = (event.position() * ratio).toPoint();
    // Positions left of or above the window are negative; unmasked, the sign bits of x would
    // overwrite y. x -1 and y 2 give 0x2FFFF.
    return (static_cast<LPARAM>(position.y()) & CoordinateMask) << CoordinateBits |
           (static_cast<LPARAM>(position.x()) & CoordinateMask);
}
