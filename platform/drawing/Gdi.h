// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Device contexts and the few GDI calls the program makes on them. A device
// context stands for a drawing surface: a bitmap in memory, a window, or the
// screen. Drawing on it is immediate.
#include "platform/WinTypes.h"

using HDC = struct DeviceContext *;

// Indexes of GetSystemMetrics: the size of the whole screen (every monitor)
// in device pixels.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
int GetSystemMetrics(int index);

// The device context of a window; of window 0, the screen, whose pixels are
// the screen's contents at the moment of the call (the root window under X11,
// the virtual screen on a headless run). Released with ReleaseDC.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

// Raster operation of StretchBlt: copy the source.
constexpr DWORD SRCCOPY = 0x00CC0020;
// Stretch mode: each destination pixel takes the nearest source pixel. It is
// the only mode, and every device context starts in it; SetStretchBltMode
// answers the previous mode, or 0 for any other mode.
constexpr int COLORONCOLOR = 3;
int SetStretchBltMode(HDC dc, int mode);

// Copies the source rectangle onto the destination rectangle, stretched or
// shrunk to its size, clipped to both surfaces. A rectangle with a negative
// or zero extent copies nothing. FALSE for a raster operation other than
// SRCCOPY, and for a copy of a surface onto itself.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, DWORD rop);
