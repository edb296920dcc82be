// SPDX-License-Identifier: GPL-2.0-or-later
// StretchCopy, DrawScaled and StretchBlt between bitmaps: every destination
// pixel shows the source pixel under its centre, and a pixel whose source
// lies off the source surface, or that lies off the destination, stays as
// it was.
#include "platform/framework/BitmapSurface.h"
#include "platform/framework/Graphics.h"
#include "tests/drawing/DrawingFixtures.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

// Found by GoogleTest for the messages of failed comparisons.
static void PrintTo(const QRect &rect, std::ostream *out) {
    *out << "QRect(" << rect.x() << ", " << rect.y() << ", " << rect.width() << ", "
         << rect.height() << ")";
}

namespace {

// Width comes first, so a braced pair such as {152, 112} in the tables below reads as 152 pixels
// across and 112 down.
struct Size {
    std::int32_t width;
    std::int32_t height;
};

// The range is half-open: first belongs to it and last does not, which fits rectangles whose Right
// and Bottom lie one past their last pixel. For 0 to 10, the value 9 is within and 10 is not.
bool Within(std::int64_t value, std::int64_t first, std::int64_t last) {
    return value >= first && value < last;
}

// What pixel (x, y) of a white destination should show after sourceRect of
// the test picture was copied onto destRect.
TColor Expected(std::int32_t x, std::int32_t y, const TRect &destRect, const TRect &sourceRect,
                Size source) {
    // The edge is widened before the subtraction, so rectangles with far-apart 32-bit edges cannot
    // overflow here.
    const std::int64_t width = std::int64_t{destRect.Right} - destRect.Left;
    const std::int64_t height = std::int64_t{destRect.Bottom} - destRect.Top;
    const std::int64_t sourceWidth = std::int64_t{sourceRect.Right} - sourceRect.Left;
    const std::int64_t sourceHeight = std::int64_t{sourceRect.Bottom} - sourceRect.Top;
    // Empty and inverted rectangles copy nothing and are not mirrored: Rect(0, 8, 10, 2) has
    // height -6, so the whole destination is expected to stay white.
    if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
        return clWhite;
    if (!Within(x, destRect.Left, destRect.Right) || !Within(y, destRect.Top, destRect.Bottom))
        return clWhite;
    // At 1:1 this is a plain shift: with Rect(5, 7, 25, 27) copied onto Rect(12, 3, 32, 23),
    // column 12 shows source column 5 and column 31 shows column 24.
    const std::int64_t sourceX =
        SourceUnderCentre(x, destRect.Left, width, sourceRect.Left, sourceWidth);
    const std::int64_t sourceY =
        SourceUnderCentre(y, destRect.Top, height, sourceRect.Top, sourceHeight);
    // The source rectangle may reach past the surface. Columns 8 to 12 of a 10-pixel source
    // stretched over 12 pixels give three pixels to a column, so x = 5 shows column 9, while x = 6
    // falls on column 10 and stays white.
    if (!Within(sourceX, 0, source.width) || !Within(sourceY, 0, source.height))
        return clWhite;
    // The casts lose nothing, because the check above has confined both coordinates to the 32-bit
    // size of the source.
    return PatternAt(static_cast<std::int32_t>(sourceX), static_cast<std::int32_t>(sourceY));
}

// Walks the whole destination and not just destRect, so a stray write outside the rectangle is
// caught too. The first wrong pixel ends this helper but not the calling test, which goes on to
// its next case. Passing empty rectangles makes Expected return white everywhere, which is how the
// tests below check that nothing was drawn.
void ExpectCopied(TBitmap &dest, const TRect &destRect, const TRect &sourceRect, Size source) {
    for (std::int32_t y = 0; y < dest.Height(); ++y) {
        for (std::int32_t x = 0; x < dest.Width(); ++x)
            ASSERT_EQ(dest.Canvas().Pixel(x, y), Expected(x, y, destRect, sourceRect, source))
                << "at " << x << ", " << y;
    }
}

// Sets the size and paints nothing: the comparisons count on the pixels of a newly sized bitmap
// being white.
void MakeWhite(TBitmap &bitmap, Size size) {
    bitmap.SetWidth(size.width);
    bitmap.SetHeight(size.height);
}

TEST(StretchCopyTest, ShowsTheSourcePixelUnderEachCentre) {
    struct Case {
        const char *name;
        Size source;
        TRect sourceRect;
        Size dest;
        TRect destRect;
    };
    // In "source partly outside, 1:1", destination columns 1 to 3 map to source columns -3 to -1
    // and stay white, and column 4 is the first to show the picture, with source column 0.
    const Case cases[] = {
        {"1:1, whole surface", {40, 30}, Rect(0, 0, 40, 30), {40, 30}, Rect(0, 0, 40, 30)},
        {"1:1, between offsets", {40, 30}, Rect(5, 7, 25, 27), {40, 30}, Rect(12, 3, 32, 23)},
        {"1:1 across, shrunk down", {10, 20}, Rect(0, 0, 10, 20), {10, 10}, Rect(0, 0, 10, 10)},
        {"shrunk, screen to preview",
         {800, 600},
         Rect(0, 0, 800, 600),
         {152, 112},
         Rect(0, 0, 152, 112)},
        {"enlarged by an uneven factor", {4, 3}, Rect(0, 0, 4, 3), {20, 15}, Rect(2, 1, 19, 14)},
        {"destination past every edge", {10, 10}, Rect(0, 0, 10, 10), {6, 6}, Rect(-3, -2, 8, 9)},
        {"source partly outside, 1:1", {10, 10}, Rect(-3, -2, 7, 8), {12, 12}, Rect(1, 1, 11, 11)},
        {"source partly outside, shrunk",
         {10, 10},
         Rect(-5, 4, 15, 14),
         {12, 12},
         Rect(0, 0, 10, 5)},
        {"source partly outside, enlarged",
         {10, 10},
         Rect(8, 8, 12, 12),
         {12, 12},
         Rect(0, 0, 12, 12)},
        {"source wholly outside", {10, 10}, Rect(10, 0, 20, 10), {10, 10}, Rect(0, 0, 10, 10)},
        {"destination wholly outside", {10, 10}, Rect(0, 0, 10, 10), {10, 10}, Rect(-10, 0, 0, 10)},
        {"no destination width", {10, 10}, Rect(0, 0, 10, 10), {10, 10}, Rect(4, 0, 4, 10)},
        {"destination bottom above top", {10, 10}, Rect(0, 0, 10, 10), {10, 10}, Rect(0, 8, 10, 2)},
        {"source right left of left", {10, 10}, Rect(9, 0, 1, 10), {10, 10}, Rect(0, 0, 10, 10)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap source;
        PaintPattern(source, c.source.width, c.source.height);
        // A new destination for each case keeps pixels drawn by one case from hiding a missing
        // write in the next.
        TBitmap dest;
        MakeWhite(dest, c.dest);
        dest.Canvas().StretchCopy(c.destRect, source.Canvas(), c.sourceRect);
        ExpectCopied(dest, c.destRect, c.sourceRect, c.source);
    }
}

TEST(DrawScaledTest, DrawsTheWholeBitmapScaledToTheRectangle) {
    constexpr Size picture{3, 2};
    constexpr Size surface{8, 6};
    struct Case {
        const char *name;
        TRect rect;
    };
    // With a 3 x 2 picture, Rect(-1, 5, 2, 7) leaves just two visible pixels, (0, 5) and (1, 5),
    // showing source columns 1 and 2 of row 0. Shrunk to one pixel, the centre lies 1.5 columns
    // across, so column 1 is shown.
    const Case cases[] = {
        {"at natural size", Rect(2, 1, 5, 3)},
        {"at natural size past the left and bottom edges", Rect(-1, 5, 2, 7)},
        {"twice as large", Rect(1, 1, 7, 5)},
        {"shrunk to one pixel", Rect(4, 4, 5, 5)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap bitmap;
        PaintPattern(bitmap, picture.width, picture.height);
        TBitmap dest;
        MakeWhite(dest, surface);
        dest.Canvas().DrawScaled(c.rect, bitmap);
        // DrawScaled takes no source rectangle, so the expectation is that of a StretchCopy from
        // the full 3 x 2 picture.
        ExpectCopied(dest, c.rect, Rect(0, 0, picture.width, picture.height), picture);
    }
}

// The bitmap is never given a size, so there is no source pixel to show, and the destination must
// stay white although its rectangle is a valid one.
TEST(DrawScaledTest, EmptyBitmapDrawsNothing) {
    TBitmap empty;
    TBitmap dest;
    MakeWhite(dest, {4, 4});
    dest.Canvas().DrawScaled(Rect(0, 0, 4, 4), empty);
    ExpectCopied(dest, Rect(0, 0, 0, 0), Rect(0, 0, 0, 0), {0, 0});
}

// Calls that cannot be carried out fail and leave the destination white.
TEST(StretchBltTest, RefusesWhatItCannotCopy) {
    TBitmap source;
    PaintPattern(source, 4, 4);
    TBitmap dest;
    MakeWhite(dest, {4, 4});
    HDC to = dest.Canvas().Handle();
    HDC from = source.Canvas().Handle();
    constexpr DWORD SourcePaint = 0x00EE0086;
    struct Case {
        const char *name;
        HDC dest;
        HDC source;
        DWORD rop;
    };
    // Each case changes one argument of the otherwise acceptable call (to, from, SRCCOPY), so a
    // refusal can be put down to that argument.
    const Case cases[] = {
        {"no destination", nullptr, from, SRCCOPY},
        {"no source", to, nullptr, SRCCOPY},
        {"a raster operation other than copying", to, from, SourcePaint},
        {"within one surface", to, to, SRCCOPY},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StretchBlt(c.dest, 0, 0, 4, 4, c.source, 0, 0, 4, 4, c.rop), FALSE);
        // The destination is shared by the cases, so a case that drew into it would make the later
        // ones fail here as well.
        ExpectCopied(dest, Rect(0, 0, 0, 0), Rect(0, 0, 0, 0), {0, 0});
    }
}

// A surface whose device context records what drawing reports as changed,
// as a window's context will pass those pixels on to the screen.
class RecordingContext final : public DeviceContext {
public:
    // Keeps a reference and copies no pixels, so the image has to outlive the context.
    explicit RecordingContext(QImage &pixels) : FPixels(pixels) {}
    QImage &Pixels() override { return FPixels; }
    void Changed(const QRect &rect) override { Reported.push_back(rect); }

    // One entry per call to Changed, in call order and without merging, so a drawing reported in
    // two pieces differs from one reported whole.
    std::vector<QRect> Reported;

private:
    QImage &FPixels;
};

TEST(ChangedTest, ReportsExactlyThePixelsDrawn) {
    TBitmap picture;
    PaintPattern(picture, 10, 10);
    TBitmap surface;
    MakeWhite(surface, {20, 10});
    // The context draws into the image of surface, and canvas is then pointed at the context.
    // Declaring them in this order destroys the canvas first and the image last.
    RecordingContext context(surface.Pixels().Context.Pixels());
    TCanvas canvas;
    canvas.SetHandle(&context);
    struct Case {
        const char *name;
        std::function<void()> draw;
        std::vector<QRect> reported;
    };
    // Rect takes right and bottom edges, QRect takes width and height. Copying source columns -4
    // to 6 onto columns 0 to 10 leaves 0 to 3 without a source pixel, so the report starts at x =
    // 4 and is 6 wide.
    const Case cases[] = {
        {"a fill past the top-left corner",
         [&] { canvas.FillRect(Rect(-5, -5, 3, 2)); },
         {QRect(0, 0, 3, 2)}},
        {"a copy past the right edge",
         [&] { canvas.DrawScaled(Rect(15, 2, 25, 12), picture); },
         {QRect(15, 2, 5, 8)}},
        {"a copy from partly outside the source",
         [&] { canvas.StretchCopy(Rect(0, 0, 10, 10), picture.Canvas(), Rect(-4, 0, 6, 10)); },
         {QRect(4, 0, 6, 10)}},
        {"a fill off the surface", [&] { canvas.FillRect(Rect(20, 0, 30, 10)); }, {}},
        {"a copy of nothing", [&] { canvas.DrawScaled(Rect(0, 0, 0, 10), picture); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The context serves all the cases, so reports of the previous one must go before the next
        // draws.
        context.Reported.clear();
        c.draw();
        // An empty expected list means that Changed must not be called at all; even a report of an
        // empty rectangle would fail.
        EXPECT_EQ(context.Reported, c.reported);
    }
}

} // namespace
