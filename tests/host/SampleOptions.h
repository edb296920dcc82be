// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Options of the forms descriptions give, for the tests of the options and
// of the dialog.
#include "platform/xscreensaver/Description.h"

// A number with one digit after the point, from 0.1 to 10.0, asked for in
// a spin box.
inline TNumberOption DecimalSpeed() {
    TNumberOption speed;
    speed.Id = "speed";
    speed.Label = "Speed";
    speed.Control = TNumberControl::SpinButton;
    speed.Low = 0.1;
    speed.High = 10;
    speed.Default = 1;
    speed.Decimals = 1;
    speed.Argument = "--speed=%";
    return speed;
}
