// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Writers of the picture files the tests read, made from the formats'
// structure: Windows metafiles (placeable or not), enhanced metafiles and
// icons. They write what they are given, so that tests can also make files
// that are wrong on purpose.
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// Colours are 0xRRGGBB throughout.

// The records of a Windows metafile, in order, without the closing EOF record.
// Objects take the indexes 0, 1, 2, ... in the order they are created.
class WmfRecords {
public:
    // One record: its function and its 16-bit parameters as they stand in the file.
    WmfRecords &Add(std::uint16_t function, const std::vector<std::uint16_t> &parameters);

    WmfRecords &SetWindowOrg(int x, int y);
    WmfRecords &SetWindowExt(int width, int height);
    WmfRecords &SetBkMode(int mode); // 1 transparent, 2 opaque
    WmfRecords &SetBkColor(std::uint32_t colour);
    WmfRecords &SetTextColor(std::uint32_t colour);
    WmfRecords &CreateBrush(int style, std::uint32_t colour, int hatch = 0);
    WmfRecords &CreatePen(int style, int width, std::uint32_t colour);
    WmfRecords &CreateFont(int height, const std::string &faceName);
    WmfRecords &Select(int object);
    WmfRecords &Rectangle(int left, int top, int right, int bottom);
    WmfRecords &Ellipse(int left, int top, int right, int bottom);
    WmfRecords &Polygon(const std::vector<std::pair<int, int>> &points);
    WmfRecords &TextOut(int x, int y, const std::string &text);
    // Copies the whole of dib (a bitmap file without its 14-byte header) onto
    // the rectangle, stretched.
    WmfRecords &StretchDib(int x, int y, int width, int height, const Bytes &dib, int dibWidth,
                           int dibHeight);

    // The records and the closing EOF record.
    Bytes Body() const;
    int Objects() const { return FObjects; }
    // The largest record, EOF included, in 16-bit words.
    std::uint32_t MaxRecordWords() const { return FMaxRecordWords; }

private:
    Bytes FBody;
    int FObjects = 0;
    std::uint32_t FMaxRecordWords = 3;
};

constexpr int BrushSolid = 0;
constexpr int BrushHatched = 2;
constexpr int HatchCross = 4;
constexpr int PenNull = 5;
constexpr int BkTransparent = 1;

// A metafile without a placeable header: the 18-byte header and the records.
Bytes PlainWmf(const WmfRecords &records);

struct WmfFrame {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int inch = 0;
};

// The 22-byte placeable header, with its checksum, before PlainWmf(records).
Bytes PlaceableWmf(const WmfRecords &records, const WmfFrame &frame);
// The checksum of the placeable header at the start of file: its first ten
// 16-bit words XORed together.
std::uint16_t PlaceableChecksum(const Bytes &file);

// The records of an enhanced metafile after its header, without EMR_EOF.
// Object handles are the callers' to choose.
class EmfRecords {
public:
    // One record: its type and its 32-bit parameters.
    EmfRecords &Add(std::uint32_t type, const std::vector<std::uint32_t> &parameters);

    EmfRecords &CreateBrush(std::uint32_t handle, std::uint32_t colour);
    EmfRecords &Select(std::uint32_t handle);
    EmfRecords &SelectNullPen();
    EmfRecords &Rectangle(int left, int top, int right, int bottom);
    EmfRecords &Ellipse(int left, int top, int right, int bottom);

    const Bytes &Records() const { return FRecords; }
    std::uint32_t Count() const { return FCount; }

private:
    Bytes FRecords;
    std::uint32_t FCount = 0;
};

// A whole enhanced metafile: a 108-byte header whose bounds are (0, 0,
// width - 1, height - 1) in pixels and whose frame is the same in
// hundredths of a millimetre at 96 pixels per inch, the records, EMR_EOF.
Bytes EmfFile(const EmfRecords &records, int width, int height);

// A 32 x 32 icon of 16 colours with its AND mask: the left half in
// palette entry 1, the right half in entry 2, and the bottom-right 8 x 8
// corner transparent.
Bytes SixteenColourIcon(std::uint32_t left, std::uint32_t right);

// A GIF image of one white pixel: header, screen with a two-colour table,
// one image of LZW data (minimum code size 2), trailer.
Bytes OnePixelGif();
