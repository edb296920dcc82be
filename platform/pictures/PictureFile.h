// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Reading an icon or a metafile whole into memory, for the readers that
// decode from bytes.
#include "platform/framework/FileBytes.h"

#include <cstdint>
#include <string>
#include <vector>

// Icons are small (the largest entry, 256 x 256 at 32 bits, takes 256 KiB)
// and so are the metafiles of clip art. A metafile's records multiply in
// memory as they are played (the player's copies, decoded bitmaps, the
// converted drawing), so a smaller cap than the bitmap reader's keeps the
// preview's memory bounded while leaving room for embedded bitmaps.
constexpr std::size_t MaxPictureFileBytes = std::size_t{16} << 20;

// The whole of fileName (a Windows path on a mapped drive or a native one).
// Raises EFOpenError when it cannot be opened or read, EInvalidGraphic when
// it is larger than MaxPictureFileBytes.
inline std::vector<std::uint8_t> ReadPictureFile(const std::string &fileName) {
    return ReadWholeFile(fileName, MaxPictureFileBytes, "Picture file is too large");
}
