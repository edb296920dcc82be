// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The parts of a window that drawing has changed since its last flush, kept
// as a few rectangles so that each change costs the same however many came
// before it in the frame.
#include <QRect>
#include <QRegion>
#include <array>

class ChangedArea {
public:
    // At most this many rectangles are kept.
    static constexpr int MaxRects = 64;

    // Adds rect, at a cost that does not depend on how many came before it.
    // It joins one of the rectangles kept last that holds it, or whose
    // bounding box with it is no larger than the two together and at most
    // one and a half times as wide and as tall as rect; otherwise it is kept
    // apart, and when no room is left the kept rectangles are first joined
    // in pairs, in the order they were added.
    void Add(const QRect &rect);
    bool Empty() const { return FCount == 0; }
    // Everything added since the last take, as a region, and forgets it.
    QRegion Take();

private:
    // How many of the rectangles kept last a new one may join.
    static constexpr int JoinCandidates = 4;

    void JoinNeighbours();

    std::array<QRect, MaxRects> FRects;
    int FCount = 0;
};
