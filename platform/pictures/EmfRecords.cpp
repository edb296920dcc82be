// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pictures/EmfRecords.h"

#include "platform/drawing/BitmapFile.h"
#include "platform/drawing/LittleEndian.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <uemf.h>
#include <uemf_endian.h>
#include <uemf_safe.h>

namespace {

constexpr std::size_t RecordHeaderSize = 8;
constexpr std::size_t FrameAt = 24;
constexpr std::size_t SignatureAt = 40;
constexpr std::size_t HeaderBytesAt = 48;
// The description's length in characters, then its offset.
constexpr std::size_t DescriptionAt = 60;
// libUEMF's last argument on a little-endian machine: the records are
// already in the machine's order.
constexpr int NativeOrder = 1;
constexpr double HundredthsOfMillimetrePerInch = 2540;
constexpr double ScreenPixelsPerInch = 96;
// As large as the bitmap reader's largest side.
constexpr double MaxNaturalSide = 16384;
// Far more than clip art holds. Each record grows some fivefold as SVG,
// which Qt then holds as a tree and walks at every drawing: a metafile of
// 600,000 rectangles took seven seconds for each drawing of the preview.
constexpr std::size_t MaxRecords = std::size_t{1} << 16;

[[noreturn]] void Fail(const char *reason) {
    throw EInvalidGraphic(std::string("Invalid enhanced metafile: ") + reason);
}

// The defined record types libUEMF has a check for: all but these, which
// neither it nor the converter reads.
bool Checkable(std::uint32_t type) {
    switch (type) {
    case U_EMR_UNDEF69:
    case U_EMR_POLYTEXTOUTA:
    case U_EMR_POLYTEXTOUTW:
    case U_EMR_GLSRECORD:
    case U_EMR_GLSBOUNDEDRECORD:
    case U_EMR_DRAWESCAPE:
    case U_EMR_EXTESCAPE:
    case U_EMR_UNDEF107:
    case U_EMR_FORCEUFIMAPPING:
    case U_EMR_NAMEDESCAPE:
    case U_EMR_COLORCORRECTPALETTE:
    case U_EMR_SETICMPROFILEA:
    case U_EMR_SETICMPROFILEW:
    case U_EMR_UNDEF117:
    case U_EMR_SETLINKEDUFIS:
    case U_EMR_SETTEXTJUSTIFICATION:
    case U_EMR_COLORMATCHTOTARGETW:
        return false;
    default:
        return true;
    }
}

int NaturalSide(std::int64_t hundredthsOfMillimetre) {
    if (hundredthsOfMillimetre <= 0)
        Fail("empty frame");
    const double pixels = std::round(static_cast<double>(hundredthsOfMillimetre) *
                                     ScreenPixelsPerInch / HundredthsOfMillimetrePerInch);
    if (pixels > MaxNaturalSide)
        Fail("frame too large");
    return std::max(1, static_cast<int>(pixels));
}

} // namespace

bool HasEmfHeader(std::span<const std::uint8_t> file) {
    return file.size() >= SignatureAt + 4 && ReadU32(file.data()) == U_EMR_HEADER &&
           ReadU32(file.data() + SignatureAt) == U_ENHMETA_SIGNATURE;
}

CheckedEmf CheckEmfRecords(std::span<const std::uint8_t> file) {
    if (!HasEmfHeader(file))
        Fail("no header");
    const char *begin = reinterpret_cast<const char *>(file.data());
    const char *end = begin + file.size();
    CheckedEmf checked;
    std::size_t offset = 0;
    std::size_t count = 0;
    for (;;) {
        if (file.size() - offset < RecordHeaderSize)
            Fail("no end-of-file record");
        const char *record = begin + offset;
        std::uint32_t size = 0;
        std::uint32_t type = 0;
        if (!U_emf_record_sizeok(record, end, &size, &type, NativeOrder) ||
            size < RecordHeaderSize || size % 4 != 0)
            Fail("bad record size");
        if (type < U_EMR_MIN || type > U_EMR_MAX)
            Fail("unknown record type");
        if ((offset == 0) != (type == U_EMR_HEADER))
            Fail("misplaced header");
        if (Checkable(type)) {
            if (!U_emf_record_safe(record))
                Fail("bad record contents");
            if (++count > MaxRecords)
                Fail("too many records");
            checked.records.insert(checked.records.end(), record, record + size);
        }
        offset += size;
        if (type == U_EMR_EOF)
            break;
    }
    // The header has been through the size check, so its fixed fields are
    // there.
    if (ReadU32(file.data() + HeaderBytesAt) > file.size())
        Fail("byte count beyond the file");
    // The converter reads the description unchecked, and it plays no part
    // in the picture.
    std::memset(checked.records.data() + DescriptionAt, 0, 2 * sizeof(std::uint32_t));
    const auto field = [&](std::size_t at) {
        return static_cast<std::int64_t>(static_cast<std::int32_t>(ReadU32(file.data() + at)));
    };
    checked.width = NaturalSide(field(FrameAt + 8) - field(FrameAt));
    checked.height = NaturalSide(field(FrameAt + 12) - field(FrameAt + 4));
    return checked;
}
