// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The framework's drawing classes: canvases on device contexts, bitmaps in
// memory, and reading Windows bitmap files.
#include "platform/drawing/Gdi.h"
#include "platform/framework/SysUtils.h"

#include <cstdint>
#include <memory>
#include <string>

struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    bool operator==(const TRect &) const = default;
};

inline TRect Rect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    return TRect{left, top, right, bottom};
}

// 0x00BBGGRR, as the Windows colour values.
using TColor = std::uint32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clLime = 0x00FF00;
// The face of buttons and dialogs in the classic look.
constexpr TColor clBtnFace = 0xC8D0D4;

struct TBrush {
    TColor Color = clWhite;
};

class TBitmap;

// Draws on the device context it is bound to; every rectangle is clipped to
// that surface, and one with Right left of Left or Bottom above Top draws
// nothing. An unbound canvas draws nothing.
class TCanvas {
public:
    TCanvas() = default;
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;
    virtual ~TCanvas() = default;

    HDC Handle() const { return FHandle; }
    void SetHandle(HDC dc) { FHandle = dc; }

    // Fills rect with the brush's colour.
    void FillRect(const TRect &rect);
    // Copies sourceRect of the source canvas onto dest, stretched or shrunk,
    // with CopyMode as the raster operation.
    void StretchCopy(const TRect &dest, TCanvas &source, const TRect &sourceRect);
    // Draws the whole bitmap scaled to rect, each pixel the nearest of the
    // bitmap's; an empty bitmap draws nothing.
    void DrawScaled(const TRect &rect, TBitmap &bitmap);
    // The colour of one pixel; clBlack outside the surface.
    TColor Pixel(std::int32_t x, std::int32_t y) const;

    TBrush Brush;
    DWORD CopyMode = SRCCOPY;

private:
    HDC FHandle = nullptr;
};

// A bitmap in memory; created empty (0 x 0). Growing it adds white pixels.
class TBitmap {
public:
    TBitmap();
    TBitmap(const TBitmap &) = delete;
    TBitmap &operator=(const TBitmap &) = delete;
    ~TBitmap();

    std::int32_t Width() const;
    std::int32_t Height() const;
    void SetWidth(std::int32_t width);
    void SetHeight(std::int32_t height);
    bool Empty() const { return Width() == 0 || Height() == 0; }

    // Draws into the bitmap; made on first use, owned by the bitmap.
    TCanvas &Canvas();

    // The platform's own access to the pixels.
    struct Surface;
    Surface &Pixels();

private:
    std::unique_ptr<Surface> FSurface;
    std::unique_ptr<TCanvas> FCanvas;
};

// The primary screen's size, read afresh at every call.
std::int32_t ScreenWidth();
std::int32_t ScreenHeight();

// A file that cannot be opened or read.
class EFOpenError : public Exception {
public:
    using Exception::Exception;
};

// Reads a Windows bitmap file into bitmap, whatever the name's extension; the
// name may be a Windows path on a mapped drive. A file of length zero gives
// an empty bitmap. On any failure raises an Exception (EFOpenError when the
// file cannot be read, EInvalidGraphic when it is no valid bitmap) and leaves
// bitmap as it was.
void ReadBitmapFile(TBitmap &bitmap, const std::string &fileName);
