// SPDX-License-Identifier: GPL-2.0-or-later
// The enhanced metafile reader (the record checks, the conversion to SVG and
// Qt's SVG renderer) on arbitrary bytes, and the drawing of whatever it
// accepts.
#include "fuzz/PictureFuzz.h"
#include "platform/pictures/EmfGraphic.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    StartOffscreenApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    return ReadAndDraw(ReadEmf, data, size);
}
