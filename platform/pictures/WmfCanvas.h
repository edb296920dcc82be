// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Our drawing layer for the metafile player, libwmflite: the device
// functions it calls for each drawing record, drawing on a QPainter in the
// player's device coordinates (points, y downwards).
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdint>
#include <memory>
#include <vector>

struct _wmfAPI;

// What one play draws on. The painter's transform maps the player's device
// coordinates onto the target, and the painter's clip when the canvas is
// made is the clip that the metafile's own clipping narrows.
class WmfCanvas {
public:
    explicit WmfCanvas(QPainter &painter) : FPainter(painter), FBaseClip(painter.clipPath()) {}
    WmfCanvas(const WmfCanvas &) = delete;
    WmfCanvas &operator=(const WmfCanvas &) = delete;

    QPainter &Painter() { return FPainter; }
    const QPainterPath &BaseClip() const { return FBaseClip; }

    // Decodes an embedded bitmap and keeps it until the play ends; the
    // address is the handle the player passes back. Null when the bitmap is
    // not valid or would take the play's bitmaps beyond their limit.
    const QImage *KeepBitmap(const std::uint8_t *dib, long length);
    // The kept bitmap at handle; null when handle is none of them.
    const QImage *FindBitmap(const void *handle) const;

private:
    QPainter &FPainter;
    QPainterPath FBaseClip;
    // Kept for the whole play: the player may still hold a handle to a
    // bitmap after it has asked for it to be freed.
    std::vector<std::unique_ptr<QImage>> FBitmaps;
    std::int64_t FBitmapPixels = 0;
};

// The set-up function for wmf_lite_create (WMF_OPT_FUNCTION): fills in our
// device functions and font functions. The canvas is api->device_data, set
// by the caller for the play; without one the device functions draw nothing.
void InstallWmfCanvas(_wmfAPI *api);
