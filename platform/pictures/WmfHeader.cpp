// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pictures/WmfHeader.h"

#include "platform/drawing/BitmapFile.h"
#include "platform/drawing/LittleEndian.h"

#include <algorithm>
#include <cmath>

namespace {

// The placeable offsets below count from the start of the file, those from TypeAt on from the
// start of the metafile header behind it. CheckWmfHeaders tests the total length first, so the
// reads at these offsets carry no bounds checks of their own.
constexpr std::uint32_t PlaceableKey = 0x9AC6CDD7;
constexpr std::size_t ChecksumWords = 10;
constexpr std::size_t ChecksumAt = 20;
constexpr std::size_t LeftAt = 6;
constexpr std::size_t TopAt = 8;
constexpr std::size_t RightAt = 10;
constexpr std::size_t BottomAt = 12;
constexpr std::size_t InchAt = 14;
// Fields of the metafile header, from its start.
constexpr std::size_t TypeAt = 0;
constexpr std::size_t HeaderWordsAt = 2;
constexpr std::size_t MaxRecordAt = 12;
constexpr std::uint16_t MemoryMetafile = 1;
constexpr std::uint16_t DiskMetafile = 2;
constexpr std::uint16_t HeaderWords = 9;

constexpr double ScreenPixelsPerInch = 96;
// As large as the bitmap reader's largest side.
constexpr double MaxNaturalSide = 16384;

// The frame's corners are signed, so 0xFFFF reads as -1 and a frame may begin left of or above the
// origin.
std::int16_t S16(std::span<const std::uint8_t> file, std::size_t at) {
    return static_cast<std::int16_t>(ReadU16(file.data() + at));
}

[[noreturn]] void Fail(const char *reason) {
    throw EInvalidGraphic(std::string("Invalid metafile: ") + reason);
}

// Needs inch above zero, which the caller checks first. 1440 units at 1440 per inch give 96
// pixels; 1 unit at 1440 rounds to 0 and is raised to 1. The limit is tested before the conversion
// to int.
int NaturalSide(int units, std::uint16_t inch) {
    const double pixels = std::round(units * ScreenPixelsPerInch / inch);
    if (pixels > MaxNaturalSide)
        Fail("frame too large");
    return std::max(1, static_cast<int>(pixels));
}

} // namespace

bool HasPlaceableKey(std::span<const std::uint8_t> file) {
    return file.size() >= 4 && ReadU32(file.data()) == PlaceableKey;
}

WmfNaturalSize CheckWmfHeaders(std::span<const std::uint8_t> file) {
    if (file.size() < PlaceableHeaderSize + MetaHeaderSize)
        Fail("truncated header");
    if (!HasPlaceableKey(file))
        Fail("not a placeable metafile");
    std::uint16_t checksum = 0;
    for (std::size_t word = 0; word < ChecksumWords; ++word)
        checksum ^= ReadU16(file.data() + 2 * word);
    if (checksum != ReadU16(file.data() + ChecksumAt))
        Fail("header checksum mismatch");
    // Subtracting as int keeps the widest frame exact: 32767 - (-32768) = 65535, which 16 bits
    // would turn into -1.
    const int width = S16(file, RightAt) - S16(file, LeftAt);
    const int height = S16(file, BottomAt) - S16(file, TopAt);
    const std::uint16_t inch = ReadU16(file.data() + InchAt);
    if (inch == 0)
        Fail("no units per inch");
    if (width <= 0 || height <= 0)
        Fail("empty frame");
    const WmfNaturalSize size{NaturalSide(width, inch), NaturalSide(height, inch)};

    const std::span<const std::uint8_t> meta = file.subspan(PlaceableHeaderSize);
    const std::uint16_t type = ReadU16(meta.data() + TypeAt);
    if ((type != MemoryMetafile && type != DiskMetafile) ||
        ReadU16(meta.data() + HeaderWordsAt) != HeaderWords)
        Fail("bad metafile header");
    // The player reserves room for the largest record the header names.
    const std::uint64_t maxRecordBytes = std::uint64_t{ReadU32(meta.data() + MaxRecordAt)} * 2;
    // The field counts 16-bit words, hence the doubling, in 64 bits so that it cannot wrap. The
    // length check above keeps the subtraction from going below zero.
    if (maxRecordBytes > meta.size() - MetaHeaderSize)
        Fail("record size beyond the file");
    return size;
}
