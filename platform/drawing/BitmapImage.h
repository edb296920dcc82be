// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Bitmaps as the opaque 32-bit Qt images that canvases and pictures hold.
#include "platform/drawing/BitmapFile.h"

#include <QImage>
#include <cstdint>
#include <span>

// An uninitialised image of the given size; null when a side is 0. Raises
// Exception when its memory cannot be had.
QImage NewImage(std::int32_t width, std::int32_t height);

// The checked picture, decoded straight into the image; null for an empty
// file.
QImage DecodeImage(const BitmapDecoder &decoder);

// The picture in a whole bitmap file, as DecodeImage gives it. Raises as
// BitmapDecoder does.
QImage ReadImage(std::span<const std::uint8_t> file);
