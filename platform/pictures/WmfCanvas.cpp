// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pictures/WmfCanvas.h"

#include "platform/pictures/DibImage.h"
#include "platform/pictures/WmfStyle.h"

#include <QFontMetricsF>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <exception>
#include <libwmf/api.h>
#include <libwmf/ipa.h>
#include <libwmf/macro.h>
#include <span>

namespace {

// All the bitmaps of one metafile together: 64 MiB of pixels.
constexpr std::int64_t MaxBitmapPixels = std::int64_t{16} << 20;

WmfCanvas *CanvasOf(wmfAPI *api) {
    return static_cast<WmfCanvas *>(api->device_data);
}

QColor ColourOf(const wmfRGB &colour) {
    return QColor(colour.r, colour.g, colour.b);
}

QPointF PointOf(const wmfD_Coord &point) {
    return {point.x, point.y};
}

QRectF RectOf(const wmfD_Coord &topLeft, const wmfD_Coord &bottomRight) {
    return QRectF(PointOf(topLeft), PointOf(bottomRight)).normalized();
}

QPolygonF PolygonOf(const wmfD_Coord *points, unsigned count) {
    QPolygonF polygon;
    polygon.reserve(count);
    for (unsigned i = 0; i < count; ++i)
        polygon << PointOf(points[i]);
    return polygon;
}

Qt::FillRule FillRuleOf(const wmfDC *dc) {
    return WMF_DC_POLYFILL(dc) == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
}

QPen PenOf(const wmfPen *pen) {
    return WmfPen(pen->lopnStyle, pen->width, ColourOf(pen->lopnColor));
}

QBrush BrushOf(WmfCanvas &canvas, const wmfBrush *brush) {
    return WmfBrush(brush->lbStyle, brush->lbHatch, ColourOf(brush->lbColor),
                    canvas.FindBitmap(brush->bmp.data),
                    canvas.Painter().worldTransform().inverted());
}

QFont FontOf(const wmfFont *font) {
    if (!font)
        return WmfFont(nullptr, 0, false, false, false);
    return WmfFont(font->lfFaceName, font->lfWeight, font->lfItalic, font->lfUnderline,
                   font->lfStrikeOut);
}

// An opaque background fills the gaps of hatches and of dashed lines.
void SetBackground(QPainter &painter, const wmfDC *dc) {
    painter.setBackgroundMode(WMF_DC_OPAQUE(dc) ? Qt::OpaqueMode : Qt::TransparentMode);
    painter.setBackground(ColourOf(*WMF_DC_BACKGROUND(dc)));
}

// Sets the painter up for one shape with the context's pen, and its brush
// when the shape is filled. False when the shape draws nothing.
bool Prepare(WmfCanvas &canvas, const wmfDC *dc, bool filled) {
    QPainter &painter = canvas.Painter();
    const RasterMode mode = WmfRasterMode(WMF_DC_ROP(dc));
    if (mode.skip)
        return false;
    painter.setCompositionMode(mode.composition);
    painter.setPen(PenOf(WMF_DC_PEN(dc)));
    painter.setBrush(filled ? BrushOf(canvas, WMF_DC_BRUSH(dc)) : QBrush());
    SetBackground(painter, dc);
    return true;
}

void DrawPixel(wmfAPI *api, wmfDrawPixel_t *pixel) {
    WmfCanvas *canvas = CanvasOf(api);
    if (!canvas)
        return;
    canvas->Painter().setCompositionMode(QPainter::CompositionMode_SourceOver);
    canvas->Painter().fillRect(
        QRectF(PointOf(pixel->pt), QSizeF(pixel->pixel_width, pixel->pixel_height)),
        ColourOf(pixel->color));
}

enum class ArcKind { Open, Pie, Chord };

// The arc from start to end, counter-clockwise on the screen as Windows
// draws it; both points are relative to the ellipse's centre.
void DrawArc(wmfAPI *api, const wmfDrawArc_t *arc, ArcKind kind) {
    WmfCanvas *canvas = CanvasOf(api);
    if (!canvas || !Prepare(*canvas, arc->dc, kind != ArcKind::Open))
        return;
    const QRectF bounds = RectOf(arc->TL, arc->BR);
    const double rx = bounds.width() / 2;
    const double ry = bounds.height() / 2;
    const double startAngle = WmfAngle(arc->start.x, arc->start.y, rx, ry);
    const double sweep = WmfSweep(startAngle, WmfAngle(arc->end.x, arc->end.y, rx, ry));
    QPainterPath path;
    if (kind == ArcKind::Pie)
        path.moveTo(bounds.center());
    else
        path.arcMoveTo(bounds, startAngle);
    path.arcTo(bounds, startAngle, sweep);
    if (kind != ArcKind::Open)
        path.closeSubpath();
    canvas->Painter().drawPath(path);
}

void DrawOpenArc(wmfAPI *api, wmfDrawArc_t *arc) {
    DrawArc(api, arc, ArcKind::Open);
}

void DrawPie(wmfAPI *api, wmfDrawArc_t *arc) {
    DrawArc(api, arc, ArcKind::Pie);
}

void DrawChord(wmfAPI *api, wmfDrawArc_t *arc) {
    DrawArc(api, arc, ArcKind::Chord);
}

void DrawEllipse(wmfAPI *api, wmfDrawArc_t *arc) {
    WmfCanvas *canvas = CanvasOf(api);
    if (canvas && Prepare(*canvas, arc->dc, true))
        canvas->Painter().drawEllipse(RectOf(arc->TL, arc->BR));
}

void DrawLine(wmfAPI *api, wmfDrawLine_t *line) {
    WmfCanvas *canvas = CanvasOf(api);
    if (canvas && Prepare(*canvas, line->dc, false))
        canvas->Painter().drawLine(PointOf(line->from), PointOf(line->to));
}

void DrawPolyline(wmfAPI *api, wmfPolyLine_t *line) {
    WmfCanvas *canvas = CanvasOf(api);
    if (canvas && line->pt && Prepare(*canvas, line->dc, false))
        canvas->Painter().drawPolyline(PolygonOf(line->pt, line->count));
}

void DrawPolygon(wmfAPI *api, wmfPolyLine_t *polygon) {
    WmfCanvas *canvas = CanvasOf(api);
    if (canvas && polygon->pt && Prepare(*canvas, polygon->dc, true))
        canvas->Painter().drawPolygon(PolygonOf(polygon->pt, polygon->count),
                                      FillRuleOf(polygon->dc));
}

void DrawPolyPolygon(wmfAPI *api, wmfPolyPoly_t *polygons) {
    WmfCanvas *canvas = CanvasOf(api);
    if (!canvas || !polygons->pt || !polygons->count || !Prepare(*canvas, polygons->dc, true))
        return;
    QPainterPath path;
    path.setFillRule(FillRuleOf(polygons->dc));
    for (unsigned i = 0; i < polygons->npoly; ++i) {
        if (!polygons->pt[i])
            continue;
        path.addPolygon(PolygonOf(polygons->pt[i], polygons->count[i]));
        path.closeSubpath();
    }
    canvas->Painter().drawPath(path);
}

void DrawRectangle(wmfAPI *api, wmfDrawRectangle_t *rectangle) {
    WmfCanvas *canvas = CanvasOf(api);
    if (!canvas || !Prepare(*canvas, rectangle->dc, true))
        return;
    const QRectF bounds = RectOf(rectangle->TL, rectangle->BR);
    // The corners of a rounded rectangle are quarters of an ellipse of the
    // given width and height.
    if (rectangle->width > 0 && rectangle->height > 0)
        canvas->Painter().drawRoundedRect(bounds, rectangle->width / 2, rectangle->height / 2);
    else
        canvas->Painter().drawRect(bounds);
}

void DrawPattern(wmfAPI *api, wmfROP_Draw_t *draw) {
    WmfCanvas *canvas = CanvasOf(api);
    if (!canvas)
        return;
    QPainter &painter = canvas->Painter();
    const PatternFill fill = WmfPatternFill(draw->ROP);
    painter.setCompositionMode(fill.composition);
    SetBackground(painter, draw->dc);
    const QRectF bounds = RectOf(draw->TL, draw->BR);
    if (fill.colour)
        painter.fillRect(bounds, *fill.colour);
    else
        painter.fillRect(bounds, BrushOf(*canvas, WMF_DC_BRUSH(draw->dc)));
}

void ReadBitmap(wmfAPI *api, wmfBMP_Read_t *read) {
    read->bmp = wmfBMP{0, 0, nullptr};
    WmfCanvas *canvas = CanvasOf(api);
    const QImage *image = canvas ? canvas->KeepBitmap(read->buffer, read->length) : nullptr;
    if (image)
        read->bmp = wmfBMP{static_cast<U16>(image->width()), static_cast<U16>(image->height()),
                           const_cast<QImage *>(image)};
}

void DrawBitmap(wmfAPI *api, wmfBMP_Draw_t *draw) {
    WmfCanvas *canvas = CanvasOf(api);
    const QImage *image = canvas ? canvas->FindBitmap(draw->bmp.data) : nullptr;
    if (!image)
        return;
    // The part of the bitmap that the record copies, from its top-left corner.
    const QRectF source = QRectF(draw->crop.x, draw->crop.y, draw->crop.w, draw->crop.h)
                              .intersected(QRectF(image->rect()));
    const QRectF target(PointOf(draw->pt), QSizeF(source.width() * draw->pixel_width,
                                                  source.height() * draw->pixel_height));
    QPainter &painter = canvas->Painter();
    painter.setCompositionMode(WmfBitmapComposition(draw->type));
    // Each pixel the nearest of the bitmap's, as StretchBlt's COLORONCOLOR.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, *image, source);
}

// The bitmaps stay with the canvas until the play ends.
void FreeBitmap(wmfAPI *, wmfBMP *) {}

// The union of a region's rectangles; the player passes the extents after them.
QPainterPath RegionOf(const wmfPolyRectangle_t *region) {
    QPainterPath path;
    if (!region->TL || !region->BR)
        return path;
    for (unsigned i = 0; i < region->count; ++i)
        path.addRect(RectOf(region->TL[i], region->BR[i]));
    return path.simplified();
}

void PaintRegion(wmfAPI *api, wmfPolyRectangle_t *region) {
    WmfCanvas *canvas = CanvasOf(api);
    if (!canvas || !Prepare(*canvas, region->dc, true))
        return;
    canvas->Painter().fillPath(RegionOf(region), canvas->Painter().brush());
}

// A band of the given thickness inside the region's outline, in its brush.
void FrameRegion(wmfAPI *api, wmfPolyRectangle_t *region) {
    WmfCanvas *canvas = CanvasOf(api);
    if (!canvas || !Prepare(*canvas, region->dc, true))
        return;
    const QPainterPath inside = RegionOf(region);
    QPainterPathStroker stroker;
    stroker.setWidth(2 * std::max(region->width, region->height));
    stroker.setJoinStyle(Qt::MiterJoin);
    canvas->Painter().fillPath(stroker.createStroke(inside).intersected(inside),
                               canvas->Painter().brush());
}

// No rectangles: the metafile's clipping is lifted.
void ClipRegion(wmfAPI *api, wmfPolyRectangle_t *region) {
    WmfCanvas *canvas = CanvasOf(api);
    if (!canvas)
        return;
    canvas->Painter().setClipPath(canvas->BaseClip(), Qt::ReplaceClip);
    if (region->count > 0)
        canvas->Painter().setClipPath(RegionOf(region), Qt::IntersectClip);
}

// How far below the point the player gives the baseline is, in reference
// pixels. The player puts it a whole font height below the point for top
// alignment and on the point for the others; the font's own ascent and
// descent place it better.
double BaselineOffset(unsigned alignment, const QFontMetricsF &metrics) {
    switch (alignment & TA_BASELINE) {
    case TA_TOP:
        return metrics.ascent() - WmfReferencePixelSize;
    case TA_BOTTOM:
        return -metrics.descent();
    default:
        return 0;
    }
}

// Qt draws glyphs that are small in area on the device from a cache it
// renders with the painter's transform. A glyph can be small in area and
// still long, when a stretch squeezes it flat; rendering such a glyph fails
// and Qt then reads pixels that were never made. Text longer than the
// cache's glyphs along either axis is drawn from its outlines, as Qt draws
// glyphs that are large in area.
constexpr double LongestCachedGlyph = 64;

bool TooLongForGlyphCache(const QTransform &transform) {
    const double longestAxis = std::max(std::hypot(transform.m11(), transform.m12()),
                                        std::hypot(transform.m21(), transform.m22()));
    return WmfReferencePixelSize * longestAxis >= LongestCachedGlyph;
}

// The text is drawn in the reference size, scaled to its height and turned
// by its escapement (tenths of a degree, counter-clockwise).
void DrawText(wmfAPI *api, wmfDrawText_t *text) {
    WmfCanvas *canvas = CanvasOf(api);
    const double scale = text->font_height / WmfReferencePixelSize;
    if (!canvas || !text->str || !(scale > 0) || !std::isfinite(scale))
        return;
    const wmfDC *dc = text->dc;
    const QFont font = FontOf(WMF_DC_FONT(dc));
    const QFontMetricsF metrics(font);
    const QString string = QString::fromLatin1(text->str);
    const QColor background = ColourOf(*WMF_DC_BACKGROUND(dc));
    QPainter &painter = canvas->Painter();
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QRectF box = RectOf(text->TL, text->BR);
    if (text->flags & ETO_CLIPPED)
        painter.setClipRect(box, Qt::IntersectClip);
    if (text->flags & ETO_OPAQUE)
        painter.fillRect(box, background);
    painter.translate(PointOf(text->pt));
    if (WMF_DC_FONT(dc))
        painter.rotate(-WMF_FONT_ESCAPEMENT(WMF_DC_FONT(dc)) / 10.0);
    painter.scale(scale, scale);
    painter.translate(0, BaselineOffset(WMF_DC_TEXTALIGN(dc), metrics));
    painter.setFont(font);
    if (WMF_DC_OPAQUE(dc))
        painter.fillRect(
            QRectF(0, -metrics.ascent(), metrics.horizontalAdvance(string), metrics.height()),
            background);
    const QColor colour = ColourOf(*WMF_DC_TEXTCOLOR(dc));
    if (TooLongForGlyphCache(painter.combinedTransform())) {
        QPainterPath outlines;
        outlines.addText(QPointF(0, 0), font, string);
        painter.setRenderHint(QPainter::Antialiasing,
                              painter.testRenderHint(QPainter::TextAntialiasing));
        painter.fillPath(outlines, colour);
    } else {
        painter.setPen(colour);
        painter.drawText(QPointF(0, 0), string);
    }
    painter.restore();
}

// Fonts are Qt's: there is nothing to load beforehand.
void MapFont(wmfAPI *, wmfFont *) {}

// The width of text at a height of one unit, which the player scales.
float StringWidth(wmfAPI *, wmfFont *font, char *text) {
    return static_cast<float>(
        QFontMetricsF(FontOf(font)).horizontalAdvance(QString::fromLatin1(text)) /
        WmfReferencePixelSize);
}

} // namespace

const QImage *WmfCanvas::KeepBitmap(const std::uint8_t *dib, long length) {
    if (!dib || length <= 0)
        return nullptr;
    try {
        auto image = std::make_unique<QImage>(DecodeDib(
            std::span(dib, static_cast<std::size_t>(length)), MaxBitmapPixels - FBitmapPixels));
        FBitmapPixels += std::int64_t{image->width()} * image->height();
        FBitmaps.push_back(std::move(image));
        return FBitmaps.back().get();
    } catch (const std::exception &) {
        // Nothing may escape into the player: a bitmap that cannot be
        // decoded or kept is left out of the picture.
        return nullptr;
    }
}

const QImage *WmfCanvas::FindBitmap(const void *handle) const {
    for (const std::unique_ptr<QImage> &bitmap : FBitmaps)
        if (bitmap.get() == handle)
            return bitmap.get();
    return nullptr;
}

void InstallWmfCanvas(wmfAPI *api) {
    auto *functions = static_cast<wmfFunctionReference *>(api->function_reference);
    functions->draw_pixel = DrawPixel;
    functions->draw_pie = DrawPie;
    functions->draw_chord = DrawChord;
    functions->draw_arc = DrawOpenArc;
    functions->draw_ellipse = DrawEllipse;
    functions->draw_line = DrawLine;
    functions->poly_line = DrawPolyline;
    functions->draw_polygon = DrawPolygon;
    functions->draw_polypolygon = DrawPolyPolygon;
    functions->draw_rectangle = DrawRectangle;
    functions->rop_draw = DrawPattern;
    functions->bmp_draw = DrawBitmap;
    functions->bmp_read = ReadBitmap;
    functions->bmp_free = FreeBitmap;
    functions->draw_text = DrawText;
    functions->region_frame = FrameRegion;
    functions->region_paint = PaintRegion;
    functions->region_clip = ClipRegion;

    // The lite player asks the device layer for its font functions too.
    auto *fonts = static_cast<wmfFontData *>(wmf_malloc(api, sizeof(wmfFontData)));
    if (!fonts)
        return;
    fonts->map = MapFont;
    fonts->stringwidth = StringWidth;
    fonts->user_data = nullptr;
    api->font_data = fonts;
}
