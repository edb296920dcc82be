// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A Windows icon as a picture: the first image of an icon file, read by
// Qt's icon reader and drawn with its transparency.
#include "platform/pictures/Graphic.h"

#include <cstdint>
#include <memory>
#include <span>

// Raises EInvalidGraphic when file holds no readable icon.
std::unique_ptr<TGraphic> ReadIcon(std::span<const std::uint8_t> file);
