// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A placeable Windows metafile as a picture, played anew for each drawing so
// that it is drawn as vectors at the target's size.
#include "platform/pictures/Graphic.h"

#include <cstdint>
#include <memory>
#include <span>

// Raises EInvalidGraphic when file is not a placeable metafile whose
// headers and records the reader accepts (WmfHeader.h, WmfPlayer.h).
std::unique_ptr<TGraphic> ReadWmf(std::span<const std::uint8_t> file);
