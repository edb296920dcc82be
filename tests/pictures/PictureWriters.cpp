// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/pictures/PictureWriters.h"

#include "data/IconWriter.h"
#include "data/LittleEndian.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds metafiles, icons and a GIF byte by byte in memory, with multi-byte fields in
// little-endian order. The record classes append each record to a byte buffer and keep the counts
// that the file headers need. PlainWmf, PlaceableWmf and EmfFile then put a header in front and an
// end record behind, so the records must be complete before these are called. Nothing checks the
// values passed in, such as handles or selected objects. The icon is described as pixels and a
// mask and handed to WriteIconFile.
constexpr std::uint32_t PlaceableKey = 0x9AC6CDD7;
// The bytes before the checksum: key 4, handle 2, five frame words 10 and reserved 4, which makes
// 20.
constexpr std::size_t PlaceableChecksumAt = 20;
constexpr std::uint16_t MetaHeaderWords = 9;
constexpr std::uint16_t MemoryMetafile = 1;
constexpr std::uint16_t Windows3 = 0x0300;
// A record starts with its size in two words and its function in one.
constexpr std::uint32_t RecordHeaderWords = 3;
constexpr std::uint32_t SourceCopy = 0x00CC0020;
constexpr std::size_t FaceNameBytes = 32;

constexpr std::uint32_t EmrHeader = 1;
constexpr std::uint32_t EmrEof = 14;
constexpr std::uint32_t EmrSelectObject = 37;
constexpr std::uint32_t EmrCreateBrushIndirect = 39;
constexpr std::uint32_t EmrEllipse = 42;
constexpr std::uint32_t EmrRectangle = 43;
constexpr std::uint32_t EmfHeaderSize = 108;
constexpr std::uint32_t EmfSignature = 0x464D4520;
constexpr std::uint32_t EmfVersion = 0x00010000;
// The high bit marks a stock object, which needs no create record and takes no handle.
constexpr std::uint32_t StockNullPen = 0x80000008;
// Every file declares this table size whatever its records use, so handles given to CreateBrush
// should stay from 1 to 15; 0 is reserved.
constexpr std::uint32_t EmfHandles = 16;
constexpr double HundredthsOfMillimetrePerPixel = 2540.0 / 96;

constexpr int IconSide = 32;
constexpr int IconColours = 16;
constexpr int TransparentCorner = 8;

// A COLORREF (red, green, blue, 0) from 0xRRGGBB.
std::uint32_t ColorRef(std::uint32_t colour) {
    // Red and blue change places: 0x112233 becomes 0x332211.
    return (colour >> 16 & 0xFF) | (colour & 0xFF00) | (colour & 0xFF) << 16;
}

// Negative coordinates keep their two's complement bits, so -5 is written as 0xFFFB.
std::uint16_t Word(int value) {
    return static_cast<std::uint16_t>(value);
}

// Bytes as 16-bit words, little-endian, the last one padded with zero.
std::vector<std::uint16_t> Words(const Bytes &bytes) {
    std::vector<std::uint16_t> words;
    // An odd length is allowed: the three bytes of "abc" become 0x6261 and 0x0063.
    for (std::size_t i = 0; i < bytes.size(); i += 2)
        words.push_back(
            static_cast<std::uint16_t>(bytes[i] | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0)));
    return words;
}

} // namespace

WmfRecords &WmfRecords::Add(std::uint16_t function, const std::vector<std::uint16_t> &parameters) {
    // The size counts the record's own header, so a rectangle with four parameters is 7 words
    // long.
    const auto words = static_cast<std::uint32_t>(RecordHeaderWords + parameters.size());
    Put32(FBody, words);
    Put16(FBody, function);
    for (const std::uint16_t parameter : parameters)
        Put16(FBody, parameter);
    // The file header must state the longest record, so it is tracked here, where records of every
    // kind pass through.
    FMaxRecordWords = std::max(FMaxRecordWords, words);
    return *this;
}

WmfRecords &WmfRecords::SetWindowOrg(int x, int y) {
    // Windows metafiles store the parameters of most calls last one first, hence y before x here
    // and bottom before left in Rectangle.
    return Add(0x020B, {Word(y), Word(x)});
}

WmfRecords &WmfRecords::SetWindowExt(int width, int height) {
    return Add(0x020C, {Word(height), Word(width)});
}

WmfRecords &WmfRecords::SetBkMode(int mode) {
    return Add(0x0102, {Word(mode)});
}

WmfRecords &WmfRecords::SetBkColor(std::uint32_t colour) {
    const std::uint32_t ref = ColorRef(colour);
    // A colour takes two words, low word first: 0xFF8000 is 0x000080FF as a COLORREF and is
    // written as 0x80FF, 0x0000.
    return Add(0x0201, {Word(ref & 0xFFFF), Word(ref >> 16)});
}

WmfRecords &WmfRecords::SetTextColor(std::uint32_t colour) {
    const std::uint32_t ref = ColorRef(colour);
    return Add(0x0209, {Word(ref & 0xFFFF), Word(ref >> 16)});
}

WmfRecords &WmfRecords::CreateBrush(int style, std::uint32_t colour, int hatch) {
    // The count ends up in the file header. A create record written directly through Add is not
    // counted.
    ++FObjects;
    const std::uint32_t ref = ColorRef(colour);
    return Add(0x02FC, {Word(style), Word(ref & 0xFFFF), Word(ref >> 16), Word(hatch)});
}

WmfRecords &WmfRecords::CreatePen(int style, int width, std::uint32_t colour) {
    ++FObjects;
    const std::uint32_t ref = ColorRef(colour);
    // The width is stored as a point, whose y is unused and left at 0.
    return Add(0x02FA, {Word(style), Word(width), 0, Word(ref & 0xFFFF), Word(ref >> 16)});
}

// The height is written negated, which asks for the height of the characters rather than of the
// whole cell; 400 is normal weight.
WmfRecords &WmfRecords::CreateFont(int height, const std::string &faceName) {
    ++FObjects;
    // Height, width, escapement, orientation, weight, then the byte fields
    // (italic, underline, strike-out, character set, precisions, quality,
    // pitch) all zero, then the face name.
    std::vector<std::uint16_t> parameters{Word(-height), 0, 0, 0, 400, 0, 0, 0, 0};
    Bytes name(faceName.begin(), faceName.end());
    // The face name field has a fixed size. A shorter name is filled up with zeros, and one of 32
    // bytes or more is cut and has no closing zero.
    name.resize(FaceNameBytes, 0);
    for (const std::uint16_t word : Words(name))
        parameters.push_back(word);
    return Add(0x02FB, parameters);
}

WmfRecords &WmfRecords::Select(int object) {
    return Add(0x012D, {Word(object)});
}

WmfRecords &WmfRecords::Rectangle(int left, int top, int right, int bottom) {
    return Add(0x041B, {Word(bottom), Word(right), Word(top), Word(left)});
}

WmfRecords &WmfRecords::Ellipse(int left, int top, int right, int bottom) {
    return Add(0x0418, {Word(bottom), Word(right), Word(top), Word(left)});
}

WmfRecords &WmfRecords::Polygon(const std::vector<std::pair<int, int>> &points) {
    // The number of points comes first, then each point with x before y, unlike the reversed order
    // of the other shapes. A triangle has 7 parameters.
    std::vector<std::uint16_t> parameters{Word(static_cast<int>(points.size()))};
    for (const auto &[x, y] : points) {
        parameters.push_back(Word(x));
        parameters.push_back(Word(y));
    }
    return Add(0x0324, parameters);
}

WmfRecords &WmfRecords::TextOut(int x, int y, const std::string &text) {
    // The length is that of the text without padding, so a reader can skip the extra zero byte of
    // an odd text and still find y and x.
    std::vector<std::uint16_t> parameters{Word(static_cast<int>(text.size()))};
    for (const std::uint16_t word : Words(Bytes(text.begin(), text.end())))
        parameters.push_back(word);
    parameters.push_back(Word(y));
    parameters.push_back(Word(x));
    return Add(0x0521, parameters);
}

WmfRecords &WmfRecords::StretchDib(int x, int y, int width, int height, const Bytes &dib,
                                   int dibWidth, int dibHeight) {
    // The raster operation, the source rectangle (height, width, y, x) and
    // the destination rectangle (height, width, y, x), then the bitmap.
    std::vector<std::uint16_t> parameters{Word(SourceCopy & 0xFFFF),
                                          Word(SourceCopy >> 16),
                                          Word(dibHeight),
                                          Word(dibWidth),
                                          0,
                                          0,
                                          Word(height),
                                          Word(width),
                                          Word(y),
                                          Word(x)};
    // The bitmap goes last, because its length varies and the ten fixed parameters must be found
    // at known places.
    for (const std::uint16_t word : Words(dib))
        parameters.push_back(word);
    return Add(0x0B41, parameters);
}

Bytes WmfRecords::Body() const {
    // The end record goes onto a copy, so Body can be called repeatedly and more records added
    // afterwards.
    Bytes body = FBody;
    Put32(body, RecordHeaderWords);
    Put16(body, 0);
    return body;
}

Bytes PlainWmf(const WmfRecords &records) {
    const Bytes body = records.Body();
    Bytes file;
    Put16(file, MemoryMetafile);
    Put16(file, MetaHeaderWords);
    Put16(file, Windows3);
    // The size of the whole metafile is in words, not bytes: with no records it is (18 + 6) / 2 =
    // 12.
    Put32(file, static_cast<std::uint32_t>((2 * MetaHeaderWords + body.size()) / 2));
    Put16(file, static_cast<std::uint32_t>(records.Objects()));
    Put32(file, records.MaxRecordWords());
    Put16(file, 0);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

std::uint16_t PlaceableChecksum(const Bytes &file) {
    std::uint16_t checksum = 0;
    // Needs at least 20 bytes in file. The loop stops before the checksum itself, so it gives the
    // same result on a header being built and on a finished one.
    for (std::size_t i = 0; i < PlaceableChecksumAt; i += 2)
        checksum ^= static_cast<std::uint16_t>(file[i] | file[i + 1] << 8);
    return checksum;
}

Bytes PlaceableWmf(const WmfRecords &records, const WmfFrame &frame) {
    Bytes file;
    Put32(file, PlaceableKey);
    Put16(file, 0);
    Put16(file, Word(frame.left));
    Put16(file, Word(frame.top));
    Put16(file, Word(frame.right));
    Put16(file, Word(frame.bottom));
    Put16(file, Word(frame.inch));
    Put32(file, 0);
    // The first 20 bytes must already be in place, since the checksum is taken from them just
    // before it is appended.
    Put16(file, PlaceableChecksum(file));
    // The size in the plain header does not include the 22 bytes in front of it.
    const Bytes plain = PlainWmf(records);
    file.insert(file.end(), plain.begin(), plain.end());
    return file;
}

EmfRecords &EmfRecords::Add(std::uint32_t type, const std::vector<std::uint32_t> &parameters) {
    Put32(FRecords, type);
    // Sizes are in bytes here, with 8 for type and size: selecting an object takes 12.
    Put32(FRecords, static_cast<std::uint32_t>(8 + 4 * parameters.size()));
    for (const std::uint32_t parameter : parameters)
        Put32(FRecords, parameter);
    ++FCount;
    return *this;
}

EmfRecords &EmfRecords::CreateBrush(std::uint32_t handle, std::uint32_t colour) {
    // Style and hatch are both 0, which makes a solid brush.
    return Add(EmrCreateBrushIndirect, {handle, 0, ColorRef(colour), 0});
}

EmfRecords &EmfRecords::Select(std::uint32_t handle) {
    return Add(EmrSelectObject, {handle});
}

EmfRecords &EmfRecords::SelectNullPen() {
    return Select(StockNullPen);
}

EmfRecords &EmfRecords::Rectangle(int left, int top, int right, int bottom) {
    return Add(EmrRectangle,
               {static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(top),
                static_cast<std::uint32_t>(right), static_cast<std::uint32_t>(bottom)});
}

EmfRecords &EmfRecords::Ellipse(int left, int top, int right, int bottom) {
    return Add(EmrEllipse, {static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(top),
                            static_cast<std::uint32_t>(right), static_cast<std::uint32_t>(bottom)});
}

Bytes EmfFile(const EmfRecords &records, int width, int height) {
    constexpr std::uint32_t EofSize = 20;
    // The header states the size of the whole file, so it is worked out before anything is
    // written.
    const auto fileSize =
        static_cast<std::uint32_t>(EmfHeaderSize + records.Records().size() + EofSize);
    const auto frame = [](int pixels) {
        // A width of 96 pixels gives 2540 and a height of 89 gives 2355, rounded from 2354.8.
        return static_cast<std::uint32_t>(std::lround(pixels * HundredthsOfMillimetrePerPixel));
    };
    Bytes file;
    Put32(file, EmrHeader);
    Put32(file, EmfHeaderSize);
    // The bounds include their last pixel, hence the minus one: 96 pixels run from 0 to 95.
    for (const std::uint32_t bound :
         {0u, 0u, static_cast<std::uint32_t>(width - 1), static_cast<std::uint32_t>(height - 1)})
        Put32(file, bound);
    for (const std::uint32_t bound : {0u, 0u, frame(width), frame(height)})
        Put32(file, bound);
    Put32(file, EmfSignature);
    Put32(file, EmfVersion);
    Put32(file, fileSize);
    // The header and the end record count as records too, but EmfRecords does not know of them.
    Put32(file, records.Count() + 2);
    Put16(file, EmfHandles);
    Put16(file, 0);
    Put32(file, 0); // no description
    Put32(file, 0);
    Put32(file, 0); // no palette
    // A reference device of 1024 x 768 pixels at 96 per inch.
    for (const std::uint32_t size : {1024u, 768u, 271u, 203u})
        Put32(file, size);
    Put32(file, 0); // no pixel format
    Put32(file, 0);
    Put32(file, 0); // no OpenGL
    // The device size again, in micrometres: 1024 pixels at 96 per inch are 270.933 mm, which the
    // field above rounds to 271.
    Put32(file, 270933);
    Put32(file, 203200);
    file.insert(file.end(), records.Records().begin(), records.Records().end());
    Put32(file, EmrEof);
    Put32(file, EofSize);
    Put32(file, 0);  // no palette entries
    Put32(file, 16); // where they would be
    // The end record repeats its size as its last field, which completes its 20 bytes.
    Put32(file, EofSize);
    return file;
}

Bytes SixteenColourIcon(std::uint32_t left, std::uint32_t right) {
    IconImage icon;
    icon.palette.assign(IconColours, 0);
    icon.palette[1] = left;
    icon.palette[2] = right;
    icon.pixels.resize(IconSide);
    icon.mask.resize(IconSide);
    for (int y = 0; y < IconSide; ++y) {
        for (int x = 0; x < IconSide; ++x) {
            // Columns 0 to 15 take the left colour and 16 to 31 the right one. Entry 0 stays black
            // and no pixel uses it.
            icon.pixels[y].push_back(x < IconSide / 2 ? 1 : 2);
            const bool corner =
                x >= IconSide - TransparentCorner && y >= IconSide - TransparentCorner;
            // A mask value of 1 means transparent, here for columns and rows 24 to 31. Those
            // pixels keep the right colour underneath, so a reader that ignored the mask would
            // show it.
            icon.mask[y].push_back(corner ? 1 : 0);
        }
    }
    return WriteIconFile(icon);
}

Bytes OnePixelGif() {
    Bytes file{'G', 'I', 'F', '8', '9', 'a'};
    Put16(file, 1); // screen width and height
    Put16(file, 1);
    file.insert(file.end(), {0x80, 0, 0});                // colour table of two, background 0
    file.insert(file.end(), {0xFF, 0xFF, 0xFF, 0, 0, 0}); // white, black
    file.push_back(0x2C);                                 // image: left, top, width, height
    for (const std::uint32_t field : {0u, 0u, 1u, 1u})
        Put16(file, field);
    // The image data is one block of two bytes, preceded by its length and closed by a block of
    // length zero.
    file.insert(file.end(), {0, 2, 2, 0x44, 0x01, 0, 0x3B}); // no local table, data, trailer
    return file;
}
