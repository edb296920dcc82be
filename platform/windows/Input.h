// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Translation of Qt's input into the parameters of the key and mouse messages.
#include "platform/windows/Window.h"

#include <QKeyEvent>
#include <QMouseEvent>

// WM_SYSKEYDOWN for F10 and for keys pressed with Alt, WM_KEYDOWN otherwise.
UINT KeyMessage(const QKeyEvent &event);
// The virtual-key code of the key.
WPARAM VirtualKey(const QKeyEvent &event);
// Repeat count 1, and the context bit when Alt is held.
LPARAM KeyData(const QKeyEvent &event);

// The message of a button pressed or released; 0 for a button without one.
UINT ButtonMessage(Qt::MouseButton button, bool pressed);
// MK_ flags of the buttons and modifier keys held.
WPARAM MouseKeys(const QMouseEvent &event);
// y << 16 | x in client coordinates in device pixels, each as 16 bits; ratio
// is the window's device pixels per scaled pixel.
LPARAM MousePosition(const QMouseEvent &event, qreal ratio);
