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
