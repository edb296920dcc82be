// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The records of an enhanced metafile, checked with libUEMF before the
// converter sees them: the converter trusts what the records declare.
#include <cstdint>
#include <span>
#include <vector>

// Whether file begins with an EMR_HEADER record carrying the " EMF" signature.
bool HasEmfHeader(std::span<const std::uint8_t> file);

struct CheckedEmf {
    // The frame's size in screen pixels at 96 per inch, each at least 1.
    int width = 0;
    int height = 0;
    // The converter's copy: the header without its description, then every
    // record up to and including EMR_EOF that libUEMF can check. The others
    // (the types reserved as undefined, escapes, OpenGL and colour-profile
    // records) draw nothing in the converter and are left out.
    std::vector<char> records;
};

// Raises EInvalidGraphic unless the first record is the header, with the
// signature, a byte count that fits in the file and a frame neither empty,
// inverted nor larger than 16384 pixels a side; every record is of a
// defined type, its size at least 8, a multiple of 4 and within the file,
// and libUEMF finds its contents consistent; there are at most 65536 of
// them; and an EMR_EOF record ends the records.
CheckedEmf CheckEmfRecords(std::span<const std::uint8_t> file);
