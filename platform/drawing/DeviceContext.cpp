// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/drawing/DeviceContext.h"

#include "platform/drawing/BitmapImage.h"
#include "platform/drawing/WholeScreen.h"

#include <algorithm>

// Keeps a surface's pixels in a client image, in a pixmap on the X server, or in both, and moves
// them across only when one side needs them. A memory surface starts as white without an image;
// Pixels brings its contents to the client, ReadsFrom to the server, and FServerKey, compared with
// the image's cache key, tells whether the pixmap still matches. The screen's surface instead
// fills its image row by row as copies ask for it.
QRect DeviceContext::Clip(std::int64_t left, std::int64_t top, std::int64_t right,
                          std::int64_t bottom) {
    const QSize extent = Extent();
    // On a surface of 100 x 50, the edges (-10, 40, 20, 70) become (0, 40, 20, 50), a rectangle of
    // 20 x 10 at (0, 40).
    left = std::max<std::int64_t>(left, 0);
    top = std::max<std::int64_t>(top, 0);
    right = std::min<std::int64_t>(right, extent.width());
    bottom = std::min<std::int64_t>(bottom, extent.height());
    if (left >= right || top >= bottom)
        return QRect();
    // Within the surface now, so every value fits an int.
    return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                 static_cast<int>(bottom - top));
}

void DeviceContext::Fill(const QRect &rect, QRgb colour) {
    if (rect.isEmpty())
        return;
    QImage &pixels = Pixels();
    uchar *bits = pixels.bits();
    const qsizetype bytesPerLine = pixels.bytesPerLine();
    // QRect's bottom is the last row inside it, not the one after, hence <=.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        std::fill_n(reinterpret_cast<QRgb *>(bits + y * bytesPerLine) + rect.left(), rect.width(),
                    colour);
    Changed(rect);
}

namespace {

// What FServerKey holds while the pixmap is all white for a surface that has
// no image yet; no image's cache key is negative.
constexpr qint64 WhiteOnServer = -1;

} // namespace

// The flag alone is not enough: once the image is written or replaced its cache key differs from
// FServerKey, and the image counts instead of the pixmap.
bool MemoryContext::OnlyOnServer() const {
    return FOnlyOnServer && FServerKey == FPixels.cacheKey() && FServerCopy.Size() == Size();
}

// The pixmap and its key stay, so one already white at this size serves ReadsFrom again without a
// new fill.
void MemoryContext::MakeWhite(QSize size) {
    FPixels = QImage();
    FWhite = true;
    FWhiteSize = size;
    FOnlyOnServer = false;
}

void MemoryContext::Replace(QImage image) {
    FPixels = std::move(image);
    FWhite = false;
    FOnlyOnServer = false;
}

void MemoryContext::Allocate() {
    // Both answers are needed before the new image arrives, since its cache key and the cleared
    // flags would change them. If NewImage raises, the surface is still as it was.
    const bool fromServer = OnlyOnServer();
    const bool serverWhite = FServerKey == WhiteOnServer && FServerCopy.Size() == FWhiteSize;
    FPixels = NewImage(FWhiteSize.width(), FWhiteSize.height());
    FWhite = false;
    FOnlyOnServer = false;
    if (fromServer)
        ServerRead(FServerCopy.Id(), FPixels, 0, FPixels.height());
    else
        FPixels.fill(Qt::white);
    // The pixmap still matches the pixels when it held them or held white.
    FServerKey = fromServer || serverWhite ? FPixels.cacheKey() : 0;
}

QImage &MemoryContext::Pixels() {
    if (FWhite) {
        Allocate();
        return FPixels;
    }
    if (OnlyOnServer())
        ServerRead(FServerCopy.Id(), FPixels, 0, FPixels.height());
    if (FOnlyOnServer) {
        FOnlyOnServer = false;
        FServerKey = FPixels.cacheKey();
    }
    return FPixels;
}

ServerDrawable MemoryContext::ReadsFrom() {
    if (OnlyOnServer())
        return FServerCopy.Id();
    FOnlyOnServer = false;
    if (FWhite) {
        // White needs no pixels from the client: the pixmap is filled on the server.
        if (FWhiteSize.isEmpty() || !ServerDrawingAvailable())
            return 0;
        if (FServerCopy.Id() && FServerKey == WhiteOnServer && FServerCopy.Size() == FWhiteSize)
            return FServerCopy.Id();
        if (FServerCopy.Size() != FWhiteSize)
            FServerCopy = ServerPixmap(FWhiteSize);
        if (!FServerCopy.Id())
            return 0;
        ServerFill(FServerCopy.Id(), QRect(QPoint(0, 0), FWhiteSize), qRgb(0xFF, 0xFF, 0xFF));
        FServerKey = WhiteOnServer;
        return FServerCopy.Id();
    }
    if (FPixels.isNull() || FPixels.format() != QImage::Format_RGB32 || !ServerDrawingAvailable())
        return 0;
    const qint64 key = FPixels.cacheKey();
    // A bitmap copied twice to a window with no drawing between is sent once: the second call
    // finds the same key and size.
    if (FServerCopy.Id() && FServerKey == key && FServerCopy.Size() == FPixels.size())
        return FServerCopy.Id();
    if (FServerCopy.Size() != FPixels.size())
        FServerCopy = ServerPixmap(FPixels.size());
    ServerPut(FServerCopy.Id(), FPixels, QPoint(0, 0));
    FServerKey = key;
    return FServerCopy.Id();
}

bool MemoryContext::TakeFromServer(const QRect &rect, ServerDrawable from, QPoint source) {
    if (!from || rect != QRect(QPoint(0, 0), Size()) ||
        (!FWhite && FPixels.format() != QImage::Format_RGB32) || !ServerDrawingAvailable())
        return false;
    if (FServerCopy.Size() != Size())
        FServerCopy = ServerPixmap(Size());
    if (!FServerCopy.Id())
        return false;
    ServerCopy(FServerCopy.Id(), rect, from, source);
    // Carried out now, before anything the program does next can change
    // what the source shows.
    ServerSync();
    // The image, or the lack of one on a white surface, stays as it was; its present key marks the
    // pixmap as newer until Pixels reads it back.
    FServerKey = FPixels.cacheKey();
    FOnlyOnServer = true;
    return true;
}

// The height comes from the member FPixels, which is declared before FRead and so already set; the
// parameter has been moved from.
ScreenContext::ScreenContext(QImage pixels)
    : FPixels(std::move(pixels)), FRead(static_cast<std::size_t>(FPixels.height()), false) {}

QImage &ScreenContext::Pixels() {
    Read(0, FPixels.height());
    return FPixels;
}

// An empty range reads nothing: StretchBlt passes 0, 0 to get the image once its rows are read.
const QImage &ScreenContext::RowsForCopy(std::int64_t top, std::int64_t bottom) {
    Read(top, bottom);
    return FPixels;
}

// Reads each run of unread rows with one request. With rows 3 and 4 already read, asking for [0,
// 10) requests 0 to 2, then 5 to 9. Rows already read are skipped.
void ScreenContext::Read(std::int64_t top, std::int64_t bottom) {
    top = std::max<std::int64_t>(top, 0);
    bottom = std::min<std::int64_t>(bottom, FPixels.height());
    while (top < bottom) {
        if (FRead[top]) {
            ++top;
            continue;
        }
        std::int64_t end = top + 1;
        while (end < bottom && !FRead[end])
            ++end;
        if (!ReadWholeScreenRows(FPixels, static_cast<int>(top), static_cast<int>(end - top))) {
            // Off X11 the screen comes whole, and only once.
            const QImage whole = WholeScreenPixels();
            // An image of another size would break the bounds that FRead and the callers' clipping
            // were worked out from, so black stands in for it.
            if (whole.size() == FPixels.size())
                FPixels = whole;
            else
                FPixels.fill(Qt::black);
            FRead.assign(FRead.size(), true);
            return;
        }
        std::fill(FRead.begin() + top, FRead.begin() + end, true);
        top = end;
    }
}
