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

    // Adds rect. It joins a kept rectangle that holds it, or one whose
    // bounding box with it is no larger than the two together and at most
    // one and a half times as wide and as tall as rect; otherwise it is kept
    // apart, and when no room is left it joins the rectangle whose bounding
    // box grows least.
    void Add(const QRect &rect);
    // Everything added since the last take, as a region, and forgets it.
    QRegion Take();

private:
    std::array<QRect, MaxRects> FRects;
    int FCount = 0;
};
