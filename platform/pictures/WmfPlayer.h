// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Playing a placeable Windows metafile with libwmflite, the parser, onto a
// QPainter through our drawing layer (WmfCanvas).
#include <QPainter>
#include <QRectF>
#include <cstdint>
#include <span>

// Plays file, whose headers CheckWmfHeaders has accepted, into target in
// painter coordinates: the extent of everything the metafile draws fills
// the whole target. Raises EInvalidGraphic when the player rejects the
// records or would need more memory than one preview is allowed. The
// painter's state is left as it was.
void PlayWmf(std::span<const std::uint8_t> file, QPainter &painter, const QRectF &target);
