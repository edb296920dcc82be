// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The drawing attributes of Windows metafiles in Qt's terms: pens, brushes,
// fonts, raster operations and arc angles, from the values the records carry.
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QTransform>
#include <cstdint>
#include <optional>

// A pen from its style word (line style, end cap and join bits), its width
// in device units and colour. Lines narrower than a pixel are drawn one
// pixel wide.
QPen WmfPen(unsigned styleBits, double width, const QColor &colour);

// A brush from its style, hatch and colour. pattern is a pattern brush's
// bitmap (null when it has none: the brush is then solid), laid in device
// pixels as a hatch is, which deviceToLogical undoes the painter's transform for.
QBrush WmfBrush(unsigned style, unsigned hatch, const QColor &colour, const QImage *pattern,
                const QTransform &deviceToLogical);

// How shapes are drawn under a binary raster operation (SetROP2). Those not
// listed in the source draw as the pen and brush themselves do.
struct RasterMode {
    QPainter::CompositionMode composition = QPainter::CompositionMode_SourceOver;
    bool skip = false;
};
RasterMode WmfRasterMode(unsigned rop2);

// A pattern block transfer (PatBlt): the composition, and the colour that
// replaces the brush for blackness and whiteness.
struct PatternFill {
    QPainter::CompositionMode composition = QPainter::CompositionMode_SourceOver;
    std::optional<QColor> colour;
};
PatternFill WmfPatternFill(std::uint32_t rop);

// The composition for copying a bitmap with a ternary raster operation.
QPainter::CompositionMode WmfBitmapComposition(std::uint32_t rop);

// Where the line from an ellipse's centre through the point (x, y) relative
// to it (y downwards) meets the ellipse of radii rx and ry, as the angle in
// degrees, counter-clockwise on the screen, that Qt's arcs take: the angle
// on the circle that the ellipse is stretched from.
double WmfAngle(double x, double y, double rx, double ry);
// The counter-clockwise sweep from start to end in (0, 360]: equal angles
// go the whole way round.
double WmfSweep(double startAngle, double endAngle);

// Text is laid out in fonts of this pixel size and scaled to its height.
constexpr double WmfReferencePixelSize = 100;
// A font as a metafile describes it; weight 0 is the normal weight.
QFont WmfFont(const char *faceName, unsigned weight, bool italic, bool underline, bool strikeOut);
