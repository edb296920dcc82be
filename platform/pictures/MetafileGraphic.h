// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A metafile of either kind as a picture, told apart by its content.
#include "platform/pictures/Graphic.h"

#include <cstdint>
#include <memory>
#include <span>

// A placeable Windows metafile (beginning with the key 0x9AC6CDD7) or an
// enhanced metafile (beginning with its header record). Raises
// EInvalidGraphic for any other content, or when the reader of its kind
// rejects it.
std::unique_ptr<TGraphic> ReadMetafile(std::span<const std::uint8_t> file);
