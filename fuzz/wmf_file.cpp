// SPDX-License-Identifier: GPL-2.0-or-later
// The placeable Windows metafile reader on arbitrary bytes, and the drawing
// of whatever it accepts.
#include "fuzz/PictureFuzz.h"
#include "platform/pictures/WmfGraphic.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    StartOffscreenApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    return ReadAndDraw(ReadWmf, data, size);
}
