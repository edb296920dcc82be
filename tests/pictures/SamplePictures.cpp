// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/pictures/SamplePictures.h"

#include "data/BitmapWriter.h"

// Builds the sample pictures as bytes in memory by chaining calls on a record writer and wrapping
// the result in a file header. A WMF selects objects by slot, and each new object takes the lowest
// free one, so the pen is 0 and the brushes are 1 to 4. Whoever appends a brush or font to these
// records must therefore select 5.
WmfRecords ShapesRecords() {
    WmfRecords records;
    records.SetWindowOrg(0, 0)
        .SetWindowExt(960, 890)
        .CreatePen(PenNull, 0, Black)
        .Select(0)
        .CreateBrush(BrushSolid, White)
        .Select(1)
        .Rectangle(0, 0, 960, 890)
        .CreateBrush(BrushSolid, Red)
        .Select(2)
        .Rectangle(100, 100, 500, 400)
        .CreateBrush(BrushSolid, Blue)
        .Select(3)
        .Ellipse(600, 100, 900, 400)
        .CreateBrush(BrushSolid, Green)
        .Select(4)
        .Polygon({{100, 500}, {500, 500}, {300, 850}});
    return records;
}

Bytes ShapesWmf() {
    return PlaceableWmf(ShapesRecords(), {0, 0, 960, 890, 960});
}

Bytes QuadrantBitmap() {
    BitmapFileParts parts;
    parts.width = 2;
    parts.height = 2;
    parts.pixelData = PackRows({{Red, Green}, {Blue, White}}, 24);
    return WriteBitmapFile(parts);
}

Bytes ShapesEmf() {
    EmfRecords records;
    // Unlike the WMF records, these name their own handles, from 1, since index 0 of an enhanced
    // metafile's table stands for the metafile itself.
    records.SelectNullPen()
        .CreateBrush(1, White)
        .Select(1)
        .Rectangle(0, 0, 96, 89)
        .CreateBrush(2, Red)
        .Select(2)
        .Rectangle(10, 10, 50, 40)
        .CreateBrush(3, Blue)
        .Select(3)
        .Ellipse(60, 10, 90, 40);
    return EmfFile(records, 96, 89);
}
