// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/drawing/Gdi.h"

#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/WholeScreen.h"
#include "platform/drawing/WindowContextHook.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// One axis of a copy: the destination run [DestStart, DestStart + DestLength)
// shows the source run [SourceStart, SourceStart + SourceLength).
struct Axis {
    std::int64_t DestStart;
    std::int64_t DestLength;
    std::int64_t SourceStart;
    std::int64_t SourceLength;

    // Each destination pixel shows the source pixel under its centre:
    //   source = SourceStart + floor((2 (dest - DestStart) + 1) SourceLength / (2 DestLength)),
    // so equal lengths copy 1:1. The numerator is not negative for the pixels
    // of the run, and stays below 2^63 since both lengths are below 2^31.
    std::int64_t SourceOf(std::int64_t dest) const {
        return SourceStart + (2 * (dest - DestStart) + 1) * SourceLength / (2 * DestLength);
    }
};

// Destination pixels [First, Last) of one axis.
struct Span {
    std::int64_t First;
    std::int64_t Last;
};

// The first destination pixel in [first, last) that shows a source pixel at
// or past bound; last when there is none. The mapping never decreases.
std::int64_t FirstShowing(const Axis &axis, std::int64_t first, std::int64_t last,
                          std::int64_t bound) {
    while (first < last) {
        const std::int64_t middle = first + (last - first) / 2;
        if (axis.SourceOf(middle) < bound)
            first = middle + 1;
        else
            last = middle;
    }
    return first;
}

// The pixels of the axis's destination run that lie on the destination and
// show a pixel that lies on the source: a single run, as the mapping never
// decreases.
Span ClipAxis(const Axis &axis, int destExtent, int sourceExtent) {
    const std::int64_t first = std::max<std::int64_t>(axis.DestStart, 0);
    const std::int64_t last =
        std::max(first, std::min<std::int64_t>(axis.DestStart + axis.DestLength, destExtent));
    if (axis.DestLength == axis.SourceLength) {
        // A 1:1 copy: the source run is the destination run moved.
        const std::int64_t offset = axis.SourceStart - axis.DestStart;
        const std::int64_t shown = std::max(first, -offset);
        return Span{shown, std::max(shown, std::min<std::int64_t>(last, sourceExtent - offset))};
    }
    return Span{FirstShowing(axis, first, last, 0), FirstShowing(axis, first, last, sourceExtent)};
}

// Row y of an image, from its first byte, without a detach check per row.
QRgb *Row(uchar *bits, qsizetype bytesPerLine, std::int64_t y) {
    return reinterpret_cast<QRgb *>(bits + y * bytesPerLine);
}

// Copies the clipped rectangle row by row: whole runs of bytes where the
// widths are equal, a looked-up source column per pixel where they are not.
void CopyPixels(QImage &to, const QImage &from, const Axis &columns, Span x, const Axis &rows,
                Span y) {
    const std::int64_t width = x.Last - x.First;
    uchar *toBits = to.bits();
    // A source that is only read needs no copy of its own.
    auto *fromBits = const_cast<uchar *>(from.constBits());
    if (columns.DestLength == columns.SourceLength) {
        const std::int64_t sourceX = columns.SourceOf(x.First);
        const bool rowsOneToOne = rows.DestLength == rows.SourceLength;
        const std::int64_t rowOffset = rows.SourceStart - rows.DestStart;
        for (std::int64_t row = y.First; row < y.Last; ++row) {
            const std::int64_t sourceY = rowsOneToOne ? row + rowOffset : rows.SourceOf(row);
            std::memcpy(Row(toBits, to.bytesPerLine(), row) + x.First,
                        Row(fromBits, from.bytesPerLine(), sourceY) + sourceX,
                        static_cast<std::size_t>(width) * sizeof(QRgb));
        }
        return;
    }
    std::vector<std::int64_t> sourceX;
    sourceX.reserve(static_cast<std::size_t>(width));
    for (std::int64_t column = x.First; column < x.Last; ++column)
        sourceX.push_back(columns.SourceOf(column));
    for (std::int64_t row = y.First; row < y.Last; ++row) {
        const QRgb *source = Row(fromBits, from.bytesPerLine(), rows.SourceOf(row));
        QRgb *dest = Row(toBits, to.bytesPerLine(), row) + x.First;
        for (std::size_t i = 0; i < sourceX.size(); ++i)
            dest[i] = source[sourceX[i]];
    }
}

// Has a source that reads on demand read the rows that the destination
// rows of span show, in runs of consecutive rows.
void ReadShownRows(DeviceContext &source, const Axis &rows, Span span) {
    std::int64_t runTop = rows.SourceOf(span.First);
    std::int64_t runBottom = runTop + 1;
    for (std::int64_t row = span.First + 1; row < span.Last; ++row) {
        const std::int64_t shown = rows.SourceOf(row);
        if (shown <= runBottom) {
            runBottom = std::max(runBottom, shown + 1);
            continue;
        }
        source.RowsForCopy(runTop, runBottom);
        runTop = shown;
        runBottom = shown + 1;
    }
    source.RowsForCopy(runTop, runBottom);
}

} // namespace

int GetSystemMetrics(int index) {
    const QSize size = WholeScreenSize();
    switch (index) {
    case SM_CXSCREEN:
        return size.width();
    case SM_CYSCREEN:
        return size.height();
    default:
        return 0;
    }
}

HDC GetDC(HWND window) {
    if (window != 0)
        return MakeWindowContext(window).release();
    const QSize size = WholeScreenSize();
    if (size.isEmpty())
        return nullptr;
    // Read from the screen only where it is used.
    QImage pixels(size, QImage::Format_RGB32);
    if (pixels.isNull())
        return nullptr;
    return new ScreenContext(std::move(pixels));
}

int ReleaseDC(HWND window, HDC dc) {
    if (window != 0) {
        auto *context = dynamic_cast<WindowContext *>(dc);
        if (!context || context->Window() != window)
            return 0;
        delete context;
        return 1;
    }
    // Only the screen's contexts come from GetDC; a bitmap's belongs to the bitmap.
    auto *screen = dynamic_cast<ScreenContext *>(dc);
    if (!screen)
        return 0;
    delete screen;
    return 1;
}

int SetStretchBltMode(HDC dc, int mode) {
    // The only mode is always the previous one.
    return dc && mode == COLORONCOLOR ? COLORONCOLOR : 0;
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop) {
    // A copy within one surface could read pixels it has already written.
    if (!dest || !source || dest == source || rop != SRCCOPY)
        return FALSE;
    if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
        return TRUE;
    const QSize toExtent = dest->Extent();
    const QSize fromExtent = source->Extent();
    const Axis columns{x, width, sourceX, sourceWidth};
    const Axis rows{y, height, sourceY, sourceHeight};
    const Span spanX = ClipAxis(columns, toExtent.width(), fromExtent.width());
    const Span spanY = ClipAxis(rows, toExtent.height(), fromExtent.height());
    if (spanX.First >= spanX.Last || spanY.First >= spanY.Last)
        return TRUE;
    const QRect shown(static_cast<int>(spanX.First), static_cast<int>(spanY.First),
                      static_cast<int>(spanX.Last - spanX.First),
                      static_cast<int>(spanY.Last - spanY.First));
    const ServerDrawable target = dest->DrawsOn();
    const bool oneToOne = width == sourceWidth && height == sourceHeight;
    if (target && oneToOne) {
        if (const ServerDrawable from = source->ReadsFrom()) {
            ServerCopy(target, shown,
                       from, QPoint(static_cast<int>(columns.SourceOf(spanX.First)),
                                    static_cast<int>(rows.SourceOf(spanY.First))));
            dest->Changed(shown);
            return TRUE;
        }
    }
    if (source->ReadsOnDemand()) {
        // The screen copied whole into a bitmap stays on the server until
        // the client reads the bitmap.
        if (oneToOne && !target &&
            dest->TakeFromServer(shown, source->ReadsFrom(),
                                 QPoint(static_cast<int>(columns.SourceOf(spanX.First)),
                                        static_cast<int>(rows.SourceOf(spanY.First)))))
            return TRUE;
        ReadShownRows(*source, rows, spanY);
    }
    const QImage &from = source->RowsForCopy(0, 0);
    if (target) {
        // Scaled on the client, then sent as one image of the pixels shown.
        QImage part(shown.size(), QImage::Format_RGB32);
        if (part.isNull())
            return TRUE;
        const Axis partColumns{columns.DestStart - spanX.First, width, sourceX, sourceWidth};
        const Axis partRows{rows.DestStart - spanY.First, height, sourceY, sourceHeight};
        CopyPixels(part, from, partColumns, Span{0, spanX.Last - spanX.First}, partRows,
                   Span{0, spanY.Last - spanY.First});
        ServerPut(target, part, shown.topLeft());
    } else {
        CopyPixels(dest->Pixels(), from, columns, spanX, rows, spanY);
    }
    dest->Changed(shown);
    return TRUE;
}
