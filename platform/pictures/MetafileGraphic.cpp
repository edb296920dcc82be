// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pictures/MetafileGraphic.h"

#include "platform/drawing/BitmapFile.h"
#include "platform/pictures/EmfGraphic.h"
#include "platform/pictures/EmfRecords.h"
#include "platform/pictures/WmfGraphic.h"
#include "platform/pictures/WmfHeader.h"

std::unique_ptr<TGraphic> ReadMetafile(std::span<const std::uint8_t> file) {
    // The first four bytes decide, and cannot match both kinds. Only the kind is settled here; the
    // chosen reader checks the rest and raises its own errors.
    if (HasPlaceableKey(file))
        return ReadWmf(file);
    if (HasEmfHeader(file))
        return ReadEmf(file);
    throw EInvalidGraphic("Invalid metafile: neither placeable nor enhanced");
}
