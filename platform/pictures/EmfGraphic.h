// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// An enhanced metafile as a picture: its records, once checked, converted to
// SVG by libemf2svg and drawn as vectors by Qt's SVG renderer.
#include "platform/pictures/Graphic.h"

#include <cstdint>
#include <memory>
#include <span>

// Raises EInvalidGraphic when file is not an enhanced metafile whose records
// the checks accept (EmfRecords.h) and whose conversion Qt can render.
std::unique_ptr<TGraphic> ReadEmf(std::span<const std::uint8_t> file);
