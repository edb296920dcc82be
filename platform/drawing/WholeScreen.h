// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The whole screen, in device pixels: on X11 the root window, which every
// monitor lies in; elsewhere the primary screen. Toolkit scaling plays no
// part, so one pixel here is one pixel of the display.
#include <QImage>
#include <QSize>

// Empty without a screen.
QSize WholeScreenSize();
// What the whole screen shows now, Format_RGB32; null without a screen.
QImage WholeScreenPixels();
// Reads rows [top, top + count) of what the whole screen shows now into the
// same rows of pixels (the screen's size, Format_RGB32), from the X server
// alone. False, with nothing read, when the screen is not an X11 root of 32
// bits per pixel.
bool ReadWholeScreenRows(QImage &pixels, int top, int count);
