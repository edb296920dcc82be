// SPDX-License-Identifier: GPL-2.0-or-later
// ChangedArea: the changes of a window between flushes, in a few rectangles.
#include "platform/windows/ChangedArea.h"

#include <QRegion>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

std::int64_t AreaOf(const QRegion &region) {
    std::int64_t area = 0;
    for (const QRect &rect : region)
        area += std::int64_t{rect.width()} * rect.height();
    return area;
}

// Nothing added is ever left out of what is taken.
void ExpectCovers(const QRegion &taken, const QRegion &added) {
    EXPECT_TRUE((added - taken).isEmpty());
}

TEST(ChangedAreaTest, EmptyRectanglesAreNoChange) {
    ChangedArea area;
    area.Add(QRect());
    area.Add(QRect(10, 10, 0, 5));
    EXPECT_TRUE(area.Take().isEmpty());
}

TEST(ChangedAreaTest, TakeGivesWhatWasAddedAndForgetsIt) {
    ChangedArea area;
    const QRect first(0, 0, 10, 10);
    const QRect far(500, 400, 20, 20);
    area.Add(first);
    area.Add(far);
    EXPECT_EQ(area.Take(), QRegion(first) + far);
    EXPECT_TRUE(area.Take().isEmpty());
}

TEST(ChangedAreaTest, OverlappingStepsJoin) {
    ChangedArea area;
    area.Add(QRect(100, 100, 150, 120));
    area.Add(QRect(103, 106, 150, 120));
    EXPECT_EQ(area.Take().rectCount(), 1);
}

// A picture roaming in small steps, as an animation without pauses draws
// it within one display frame: what is flushed stays close to what changed.
TEST(ChangedAreaTest, ALongPathIsFollowedNotBoxed) {
    ChangedArea area;
    QRegion exact;
    for (int step = 0; step < 700; ++step) {
        const QRect rect(3 * step % 1800, 6 * step % 1000, 150, 120);
        area.Add(rect);
        exact += rect;
    }
    const QRegion taken = area.Take();
    ExpectCovers(taken, exact);
    EXPECT_LE(AreaOf(taken), 2 * AreaOf(exact));
}

TEST(ChangedAreaTest, MoreRectanglesThanRoomLoseNothing) {
    ChangedArea area;
    QRegion exact;
    for (int i = 0; i < 3 * ChangedArea::MaxRects; ++i) {
        const QRect rect(40 * (i % 20), 40 * (i / 20), 10, 10);
        area.Add(rect);
        exact += rect;
    }
    const QRegion taken = area.Take();
    ExpectCovers(taken, exact);
    EXPECT_LE(taken.rectCount(), ChangedArea::MaxRects * 2);
}

} // namespace
