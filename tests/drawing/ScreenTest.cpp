// SPDX-License-Identifier: GPL-2.0-or-later
// The screen's device context on the headless platform: its snapshot has the
// screen's size and shows the windows on it.
#include "platform/drawing/DeviceContext.h"
#include "platform/framework/Graphics.h"
#include "tests/drawing/DrawingFixtures.h"
#include "tests/support/Poll.h"

#include <QBackingStore>
#include <QPainter>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Puts a window of one known colour on the screen, copies the screen's device context into a
// bitmap and probes pixels just inside and just outside the window's rectangle. The window raises
// a flag after flushing its paint, and the test serves events until it sees that flag, so the copy
// cannot be taken before the window has drawn. The other tests compare the snapshot's size with
// the screen's and check what ReleaseDC answers for different handles.
constexpr QRect WindowPlace(100, 60, 50, 40);
constexpr QRgb WindowColour = 0xFF2080C0;
// The same colour with red and blue swapped: QRgb 0xFF2080C0 has red 0x20, green 0x80 and blue
// 0xC0, and TColor keeps blue highest, giving 0x00C08020.
constexpr TColor WindowColourAsTColor = 0x00C08020;
constexpr auto ExposeLimit = std::chrono::seconds(5);

// A window of one colour, painted as soon as it is exposed.
class PlainWindow : public QWindow {
public:
    PlainWindow() : FStore(this) {
        setSurfaceType(QSurface::RasterSurface);
        setGeometry(WindowPlace);
    }
    bool Painted() const { return FPainted; }

protected:
    void exposeEvent(QExposeEvent *) override {
        // Qt also sends this event when a window stops being exposed; that must not count as
        // painted.
        if (!isExposed())
            return;
        const QRect all(QPoint(0, 0), size());
        FStore.resize(size());
        FStore.beginPaint(all);
        // The painter is a temporary, so it has ended by the semicolon, before endPaint is called.
        QPainter(FStore.paintDevice()).fillRect(all, QColor::fromRgb(WindowColour));
        FStore.endPaint();
        FStore.flush(all);
        FPainted = true;
    }

private:
    QBackingStore FStore;
    bool FPainted = false;
};

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureGuiApplication(); }
};

TEST_F(ScreenTest, SnapshotHasTheScreenSize) {
    ASSERT_GT(ScreenWidth(), 0);
    ASSERT_GT(ScreenHeight(), 0);
    HDC screen = GetDC(0);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Pixels().size(), QSize(ScreenWidth(), ScreenHeight()));
    EXPECT_EQ(ReleaseDC(0, screen), 1);
}

TEST_F(ScreenTest, SnapshotShowsAWindowOnTheScreen) {
    PlainWindow window;
    window.show();
    ASSERT_TRUE(ServeUntil([&] { return window.Painted(); }, ExposeLimit))
        << "the window was never exposed";

    TBitmap snapshot;
    snapshot.SetWidth(ScreenWidth());
    snapshot.SetHeight(ScreenHeight());
    TCanvas screen;
    screen.SetHandle(GetDC(0));
    ASSERT_NE(screen.Handle(), nullptr);
    snapshot.Canvas().StretchCopy(Rect(0, 0, ScreenWidth(), ScreenHeight()), screen,
                                  Rect(0, 0, ScreenWidth(), ScreenHeight()));
    EXPECT_EQ(ReleaseDC(0, screen.Handle()), 1);

    const QRect inside = WindowPlace;
    // QRect::bottomRight is the last pixel inside, here (149, 99), so the outside probes are (99,
    // 59) and (150, 100).
    const QPoint probes[] = {inside.topLeft(), inside.bottomRight(), inside.center(),
                             inside.topLeft() - QPoint(1, 1), inside.bottomRight() + QPoint(1, 1)};
    for (const QPoint &probe : probes) {
        SCOPED_TRACE(testing::Message() << probe.x() << ", " << probe.y());
        const TColor pixel = snapshot.Canvas().Pixel(probe.x(), probe.y());
        if (inside.contains(probe))
            EXPECT_EQ(pixel, WindowColourAsTColor);
        else
            EXPECT_NE(pixel, WindowColourAsTColor);
    }
}

// Only contexts that GetDC handed out are released.
TEST_F(ScreenTest, ReleasesOnlyContextsThatGetDCMade) {
    TBitmap bitmap;
    bitmap.SetWidth(1);
    bitmap.SetHeight(1);
    EXPECT_EQ(ReleaseDC(0, bitmap.Canvas().Handle()), 0);
    EXPECT_EQ(ReleaseDC(0, nullptr), 0);
}

} // namespace
