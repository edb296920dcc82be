// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/ChangedArea.h"

#include <algorithm>
#include <cstdint>

namespace {

std::int64_t Area(const QRect &rect) {
    return std::int64_t{rect.width()} * rect.height();
}

// A rectangle joins one that holds it. Otherwise joining wastes at most
// what the two overlap by, and the box stays within one and a half times
// the added rectangle's width and height, so that a picture moving in small
// steps leaves a chain of rectangles along its path rather than one box
// around it.
bool Joins(const QRect &kept, const QRect &added) {
    if (kept.contains(added))
        return true;
    const QRect box = kept.united(added);
    return Area(box) <= Area(kept) + Area(added) && 2 * box.width() <= 3 * added.width() &&
           2 * box.height() <= 3 * added.height();
}

} // namespace

void ChangedArea::Add(const QRect &rect) {
    if (rect.isEmpty())
        return;
    // Drawing moves in small steps, so the latest rectangles are the ones
    // that a new one joins.
    for (int i = FCount - 1; i >= std::max(0, FCount - JoinCandidates); --i) {
        if (Joins(FRects[i], rect)) {
            FRects[i] = FRects[i].united(rect);
            return;
        }
    }
    if (FCount == MaxRects)
        JoinNeighbours();
    FRects[FCount++] = rect;
}

void ChangedArea::JoinNeighbours() {
    // Rectangles added one after the other lie close together along the
    // path of what is drawn.
    for (int i = 0; i < MaxRects / 2; ++i)
        FRects[i] = FRects[2 * i].united(FRects[2 * i + 1]);
    FCount = MaxRects / 2;
}

QRegion ChangedArea::Take() {
    QRegion region;
    for (int i = 0; i < FCount; ++i)
        region += FRects[i];
    FCount = 0;
    return region;
}
