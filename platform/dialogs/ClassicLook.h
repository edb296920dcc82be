// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The classic look of the dialogs: Qt's "Windows" style, the grey classic
// palette, and the classic fonts mapped onto installed ones.
#include "platform/dialogs/Control.h"

#include <QFont>
#include <QWidget>

// The font for font: "MS Sans Serif" and "Arial" become Liberation Sans, at
// the character height in pixels.
QFont ClassicFont(const TFont &font);

// Gives widget and every widget inside it the classic style and palette.
void ApplyClassicLook(QWidget &widget);
