// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pictures/WmfStyle.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Pen style words: the line style, end cap and join fields.
constexpr unsigned PenStyleMask = 0x000F;
constexpr unsigned PenDash = 1;
constexpr unsigned PenDot = 2;
constexpr unsigned PenDashDot = 3;
constexpr unsigned PenDashDotDot = 4;
constexpr unsigned PenNull = 5;
constexpr unsigned PenAlternate = 8;
constexpr unsigned PenEndCapMask = 0x0F00;
constexpr unsigned PenEndCapSquare = 0x0100;
constexpr unsigned PenEndCapFlat = 0x0200;
constexpr unsigned PenJoinMask = 0xF000;
constexpr unsigned PenJoinBevel = 0x1000;
constexpr unsigned PenJoinMiter = 0x2000;

// Brush styles and hatches.
constexpr unsigned BrushNull = 1;
constexpr unsigned BrushHatched = 2;
constexpr unsigned BrushPattern = 3;
constexpr unsigned BrushDibPattern = 5;
constexpr unsigned BrushDibPatternPt = 6;
constexpr unsigned HatchHorizontal = 0;
constexpr unsigned HatchVertical = 1;
constexpr unsigned HatchForwardDiagonal = 2;  // "\\\\"
constexpr unsigned HatchBackwardDiagonal = 3; // "////"
constexpr unsigned HatchCross = 4;

// Binary raster operations.
constexpr unsigned R2Not = 6;
constexpr unsigned R2XorPen = 7;
constexpr unsigned R2Nop = 11;

// Ternary raster operations.
constexpr std::uint32_t RopSourcePaint = 0x00EE0086;
constexpr std::uint32_t RopSourceAnd = 0x008800C6;
constexpr std::uint32_t RopSourceInvert = 0x00660046;
constexpr std::uint32_t RopNotSourceCopy = 0x00330008;
constexpr std::uint32_t RopPatternInvert = 0x005A0049;
constexpr std::uint32_t RopDestinationInvert = 0x00550009;
constexpr std::uint32_t RopBlackness = 0x00000042;
constexpr std::uint32_t RopWhiteness = 0x00FF0062;

constexpr unsigned NormalWeight = 400;
constexpr unsigned LightestWeight = 100;
constexpr unsigned BoldestWeight = 900;
constexpr std::size_t FaceNameLength = 32;

// Expects the style already masked by WmfPen, which also handles PenNull beforehand. Values
// without a case become solid lines.
Qt::PenStyle LineStyleOf(unsigned style) {
    switch (style) {
    case PenDash:
        return Qt::DashLine;
    case PenDot:
    case PenAlternate:
        return Qt::DotLine;
    case PenDashDot:
        return Qt::DashDotLine;
    case PenDashDotDot:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

Qt::BrushStyle HatchOf(unsigned hatch) {
    switch (hatch) {
    case HatchHorizontal:
        return Qt::HorPattern;
    case HatchVertical:
        return Qt::VerPattern;
    case HatchForwardDiagonal:
        return Qt::FDiagPattern;
    case HatchBackwardDiagonal:
        return Qt::BDiagPattern;
    case HatchCross:
        return Qt::CrossPattern;
    default:
        return Qt::DiagCrossPattern;
    }
}

} // namespace

// The three fields are decoded separately: 0x2102 gives style 2 (dots), cap 0x0100 (square) and
// join 0x2000 (miter). A cap or join value without a case becomes round.
QPen WmfPen(unsigned styleBits, double width, const QColor &colour) {
    const unsigned style = styleBits & PenStyleMask;
    if (style == PenNull)
        return Qt::NoPen;
    QPen pen(colour);
    pen.setStyle(LineStyleOf(style));
    // A width of 0 makes a cosmetic pen in Qt, one device pixel wide whatever the painter's
    // transform.
    pen.setWidthF(width);
    switch (styleBits & PenEndCapMask) {
    case PenEndCapSquare:
        pen.setCapStyle(Qt::SquareCap);
        break;
    case PenEndCapFlat:
        pen.setCapStyle(Qt::FlatCap);
        break;
    default:
        pen.setCapStyle(Qt::RoundCap);
    }
    switch (styleBits & PenJoinMask) {
    case PenJoinBevel:
        pen.setJoinStyle(Qt::BevelJoin);
        break;
    case PenJoinMiter:
        pen.setJoinStyle(Qt::MiterJoin);
        break;
    default:
        pen.setJoinStyle(Qt::RoundJoin);
    }
    return pen;
}

// The pattern may be null, as when FindBitmap does not know the handle; the shape is then filled
// with the plain colour instead of being left out.
QBrush WmfBrush(unsigned style, unsigned hatch, const QColor &colour, const QImage *pattern,
                const QTransform &deviceToLogical) {
    switch (style) {
    case BrushNull:
        return Qt::NoBrush;
    case BrushHatched:
        return QBrush(colour, HatchOf(hatch));
    case BrushPattern:
    case BrushDibPattern:
    case BrushDibPatternPt:
        if (pattern) {
            QBrush brush(*pattern);
            // Qt applies the painter's transform to brush textures too. The inverse passed in by
            // BrushOf cancels it, so the pattern keeps its own pixel size on the target however
            // far the picture is stretched.
            brush.setTransform(deviceToLogical);
            return brush;
        }
        return QBrush(colour);
    default:
        return QBrush(colour);
    }
}

RasterMode WmfRasterMode(unsigned rop2) {
    switch (rop2) {
    case R2Not:
        return {QPainter::RasterOp_NotDestination, false};
    case R2XorPen:
        return {QPainter::RasterOp_SourceXorDestination, false};
    case R2Nop:
        // With skip set, Prepare returns false before it uses the composition mode, so the mode
        // given here has no effect.
        return {QPainter::CompositionMode_SourceOver, true};
    default:
        return {};
    }
}

// An empty colour tells DrawPattern to fill with the context's own brush; a colour given here
// replaces that brush.
PatternFill WmfPatternFill(std::uint32_t rop) {
    switch (rop) {
    case RopPatternInvert:
        return {QPainter::RasterOp_SourceXorDestination, std::nullopt};
    case RopDestinationInvert:
        // The result depends on the destination alone, so black serves only to cover the area.
        // Without a colour the brush would be used, and a null brush would leave the area
        // unchanged.
        return {QPainter::RasterOp_NotDestination, QColor(Qt::black)};
    case RopBlackness:
        return {QPainter::CompositionMode_SourceOver, QColor(Qt::black)};
    case RopWhiteness:
        return {QPainter::CompositionMode_SourceOver, QColor(Qt::white)};
    default:
        return {};
    }
}

// Operations without a case, a plain copy among them, paint the bitmap over what is there.
QPainter::CompositionMode WmfBitmapComposition(std::uint32_t rop) {
    switch (rop) {
    case RopSourcePaint:
        return QPainter::RasterOp_SourceOrDestination;
    case RopSourceAnd:
        return QPainter::RasterOp_SourceAndDestination;
    case RopSourceInvert:
        return QPainter::RasterOp_SourceXorDestination;
    case RopNotSourceCopy:
        return QPainter::RasterOp_NotSource;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

// Scaling x by ry and y by rx turns the ellipse into a circle without dividing, so a radius of 0
// is no special case. y is negated because it grows downwards while the angle runs
// counter-clockwise. With rx 20 and ry 10, the point (20, -10) gives atan2(200, 200), or 45
// degrees.
double WmfAngle(double x, double y, double rx, double ry) {
    return std::atan2(-y * rx, x * ry) * 180 / std::numbers::pi;
}

double WmfSweep(double startAngle, double endAngle) {
    // Both angles come from WmfAngle and lie within -180 to 180, so adding 360 keeps the dividend
    // from going negative. From 90 to 0 the sweep is 270; equal angles leave 0, which becomes a
    // full turn of 360.
    const double sweep = std::fmod(endAngle - startAngle + 360, 360);
    return sweep > 0 ? sweep : 360;
}

QFont WmfFont(const char *faceName, unsigned weight, bool italic, bool underline, bool strikeOut) {
    // The length is bounded because a name that fills all 32 bytes has no terminator to stop at.
    QFont font(faceName ? QString::fromLatin1(faceName, qstrnlen(faceName, FaceNameLength))
                        : QString());
    // The size is fixed: DrawText scales the painter to the wanted height, and StringWidth divides
    // by this same size, so all three must agree.
    font.setPixelSize(static_cast<int>(WmfReferencePixelSize));
    // A weight of 0 becomes 400 before clamping; otherwise it would end up as 100, the lightest. A
    // weight of 1000 becomes 900.
    const unsigned clamped =
        std::clamp(weight == 0 ? NormalWeight : weight, LightestWeight, BoldestWeight);
    font.setWeight(static_cast<QFont::Weight>(clamped));
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    return font;
}
