// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A device-independent bitmap as metafiles embed it (a bitmap file without
// its 14-byte file header), decoded by the platform's strict bitmap reader.
#include <QImage>
#include <cstdint>
#include <span>

// The picture in dib, Format_RGB32. Raises EInvalidGraphic when it is not a
// valid bitmap or has more than maxPixels pixels; the size is checked before
// anything is decoded.
QImage DecodeDib(std::span<const std::uint8_t> dib, std::int64_t maxPixels);
