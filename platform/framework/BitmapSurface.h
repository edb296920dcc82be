// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// What a TBitmap holds, for the platform's own use: its pixels and the
// memory device context that draws on them.
#include "platform/drawing/DeviceContext.h"
#include "platform/framework/Graphics.h"

#include <QImage>
#include <cstdint>

struct TBitmap::Surface {
    // A QImage with a side of 0 forgets the other side, so the size is kept
    // here: a bitmap is 152 x 0 between setting its width and its height.
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    // Format_RGB32; null while the bitmap is empty, and while it is all white
    // or held on the server until the context below first needs its pixels.
    // Replaced in place by the context, which keeps drawing on it.
    QImage Image;
    MemoryContext Context{Image};
};
