// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/framework/Graphics.h"

#include "platform/drawing/BitmapImage.h"
#include "platform/framework/BitmapSurface.h"
#include "platform/framework/FileBytes.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// A TColor is 0x00BBGGRR; a pixel is 0xFFRRGGBB.
constexpr TColor ChannelMask = 0xFF;
constexpr int GreenShift = 8;
constexpr int BlueShift = 16;
// Larger than any bitmap file the reader accepts (its largest picture at 32
// bits per pixel), so that a device or a huge file is refused unread.
constexpr std::size_t MaxBitmapFileBytes = std::size_t{257} << 20;

QRgb ToPixel(TColor colour) {
    return qRgb(static_cast<int>(colour & ChannelMask),
                static_cast<int>((colour >> GreenShift) & ChannelMask),
                static_cast<int>((colour >> BlueShift) & ChannelMask));
}

TColor ToColor(QRgb pixel) {
    return static_cast<TColor>(qRed(pixel)) | static_cast<TColor>(qGreen(pixel)) << GreenShift |
           static_cast<TColor>(qBlue(pixel)) << BlueShift;
}

// Right - Left as StretchBlt's extent; one beyond 32 bits copies nothing.
int Extent(std::int32_t from, std::int32_t to) {
    const std::int64_t extent = std::int64_t{to} - from;
    return std::in_range<int>(extent) ? static_cast<int>(extent) : 0;
}

void Resize(TBitmap::Surface &surface, std::int32_t width, std::int32_t height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == surface.Width && height == surface.Height)
        return;
    // A bitmap of white only stays without pixels until they are used.
    if (surface.Context.OnlyWhite()) {
        surface.Context.MakeWhite(QSize(width, height));
        surface.Width = width;
        surface.Height = height;
        return;
    }
    // The pixels may still lie on the server only.
    const QImage &old = surface.Context.Pixels();
    QImage image = NewImage(width, height);
    image.fill(Qt::white);
    const int keptWidth = std::min(image.width(), old.width());
    const int keptHeight = std::min(image.height(), old.height());
    for (int y = 0; y < keptHeight; ++y)
        std::memcpy(image.scanLine(y), old.constScanLine(y),
                    static_cast<std::size_t>(keptWidth) * sizeof(QRgb));
    surface.Context.Replace(std::move(image));
    surface.Width = width;
    surface.Height = height;
}

} // namespace

void TCanvas::FillRect(const TRect &rect) {
    if (!FHandle)
        return;
    FHandle->Fill(FHandle->Clip(rect.Left, rect.Top, rect.Right, rect.Bottom),
                  ToPixel(Brush.Color));
}

void TCanvas::StretchCopy(const TRect &dest, TCanvas &source, const TRect &sourceRect) {
    StretchBlt(FHandle, dest.Left, dest.Top, Extent(dest.Left, dest.Right),
               Extent(dest.Top, dest.Bottom), source.Handle(), sourceRect.Left, sourceRect.Top,
               Extent(sourceRect.Left, sourceRect.Right), Extent(sourceRect.Top, sourceRect.Bottom),
               CopyMode);
}

void TCanvas::DrawScaled(const TRect &rect, TBitmap &bitmap) {
    // An empty bitmap has no extent, so StretchBlt draws nothing for it.
    SetStretchBltMode(FHandle, COLORONCOLOR);
    StretchBlt(FHandle, rect.Left, rect.Top, Extent(rect.Left, rect.Right),
               Extent(rect.Top, rect.Bottom), &bitmap.Pixels().Context, 0, 0, bitmap.Width(),
               bitmap.Height(), SRCCOPY);
}

TColor TCanvas::Pixel(std::int32_t x, std::int32_t y) const {
    if (!FHandle || !FHandle->Pixels().valid(x, y))
        return clBlack;
    return ToColor(FHandle->Pixels().pixel(x, y));
}

TBitmap::TBitmap() : FSurface(std::make_unique<Surface>()) {}

TBitmap::~TBitmap() = default;

std::int32_t TBitmap::Width() const {
    return FSurface->Width;
}

std::int32_t TBitmap::Height() const {
    return FSurface->Height;
}

void TBitmap::SetWidth(std::int32_t width) {
    Resize(*FSurface, width, FSurface->Height);
}

void TBitmap::SetHeight(std::int32_t height) {
    Resize(*FSurface, FSurface->Width, height);
}

TCanvas &TBitmap::Canvas() {
    if (!FCanvas) {
        FCanvas = std::make_unique<TCanvas>();
        FCanvas->SetHandle(&FSurface->Context);
    }
    return *FCanvas;
}

TBitmap::Surface &TBitmap::Pixels() {
    return *FSurface;
}

std::int32_t ScreenWidth() {
    return GetSystemMetrics(SM_CXSCREEN);
}

std::int32_t ScreenHeight() {
    return GetSystemMetrics(SM_CYSCREEN);
}

void ReadBitmapFile(TBitmap &bitmap, const std::string &fileName) {
    QImage image =
        ReadImage(ReadWholeFile(fileName, MaxBitmapFileBytes, "Bitmap file is too large"));
    // Nothing above touched the bitmap, so a failure leaves it as it was.
    TBitmap::Surface &surface = bitmap.Pixels();
    surface.Width = image.width();
    surface.Height = image.height();
    surface.Context.Replace(std::move(image));
}
