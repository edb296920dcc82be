// SPDX-License-Identifier: GPL-2.0-or-later
// The screen's device context on a real X server: GetDC of window 0 reads
// the root window, which shows a picture the test put there.
#include "platform/framework/Graphics.h"
#include "tests/drawing/DrawingFixtures.h"
#include "tests/support/Xvfb.h"

#include <QGuiApplication>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace {

constexpr std::uint8_t TrueColourDepth = 24;
constexpr std::uint8_t PixelBits = 32;
constexpr std::uint32_t RedMask = 0xFF0000;
constexpr std::uint32_t GreenMask = 0x00FF00;
constexpr std::uint32_t BlueMask = 0x0000FF;
constexpr std::int32_t PreviewWidth = 152;
constexpr std::int32_t PreviewHeight = 112;

// The root's pixel value that shows colour (0x00BBGGRR) on a 24-bit
// true-colour visual.
std::uint32_t RootPixel(TColor colour) {
    // Red and blue change places. PatternAt(1, 2) is 0x001002, so red is 0x02, green 0x10 and blue
    // 0, giving the root pixel 0x021000.
    const std::uint32_t red = colour & 0xFF;
    const std::uint32_t green = (colour >> 8) & 0xFF;
    const std::uint32_t blue = (colour >> 16) & 0xFF;
    return red << 16 | green << 8 | blue;
}

// Holds two clients of one X server: the test's own xcb connection, which draws on the root
// window, and the Qt application that the screen calls need. The base class is set up first and
// torn down last.
class ScreenX11Test : public XvfbTest {
protected:
    void SetUp() override {
        // A fatal assertion leaves just the function it is in, so the macro is needed to stop
        // SetUp as well.
        ASSERT_NO_FATAL_FAILURE(XvfbTest::SetUp());
        int screenNumber = 0;
        // A null name means the display in DISPLAY. xcb_connect returns an object even on failure,
        // so the error is asked for separately and TearDown disconnects in either case.
        FConnection = xcb_connect(nullptr, &screenNumber);
        ASSERT_EQ(xcb_connection_has_error(FConnection), 0);
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(FConnection));
        // Steps to the screen the display name chose; rem is no longer positive if that number is
        // past the last screen.
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&screens);
        ASSERT_GT(screens.rem, 0);
        FScreen = screens.data;
        ASSERT_NO_FATAL_FAILURE(CheckTrueColour());
        // QGuiApplication keeps using argc and argv, so they must outlive it.
        static int argc = 1;
        static char name[] = "drawing_x11_tests";
        static char *argv[] = {name, nullptr};
        FApplication = std::make_unique<QGuiApplication>(argc, argv);
    }

    void TearDown() override {
        // The application goes first, while its server is still needed, and the connection next.
        // FConnection is null if SetUp stopped before connecting.
        FApplication.reset();
        if (FConnection)
            xcb_disconnect(FConnection);
        XvfbTest::TearDown();
    }

    std::int32_t RootWidth() const { return FScreen->width_in_pixels; }
    std::int32_t RootHeight() const { return FScreen->height_in_pixels; }

    // The test's picture as the root's background, painted on the root, with
    // the server done before this returns.
    void ShowPatternOnRoot() {
        const xcb_pixmap_t pixmap = xcb_generate_id(FConnection);
        Check(xcb_create_pixmap_checked(FConnection, TrueColourDepth, pixmap, FScreen->root,
                                        FScreen->width_in_pixels, FScreen->height_in_pixels),
              "CreatePixmap");
        const xcb_gcontext_t gc = xcb_generate_id(FConnection);
        Check(xcb_create_gc_checked(FConnection, gc, pixmap, 0, nullptr), "CreateGC");
        // Bands of rows that fit one request, with room for its header.
        const std::size_t requestBytes = xcb_get_maximum_request_length(FConnection) * 4u / 2u;
        // Request lengths count 4-byte units, so requestBytes is half the limit. With a limit of
        // 65535 units that is 131070 bytes; a 640-pixel row takes 2560, so a band has 51 rows.
        const std::size_t rowBytes = static_cast<std::size_t>(RootWidth()) * sizeof(std::uint32_t);
        const std::int32_t bandRows = static_cast<std::int32_t>(requestBytes / rowBytes);
        std::vector<std::uint32_t> band;
        for (std::int32_t top = 0; top < RootHeight(); top += bandRows) {
            const std::int32_t rows = std::min(bandRows, RootHeight() - top);
            band.clear();
            for (std::int32_t y = top; y < top + rows; ++y) {
                for (std::int32_t x = 0; x < RootWidth(); ++x)
                    band.push_back(RootPixel(PatternAt(x, y)));
            }
            Check(xcb_put_image_checked(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc,
                                        FScreen->width_in_pixels, static_cast<std::uint16_t>(rows),
                                        0, static_cast<std::int16_t>(top), 0, TrueColourDepth,
                                        static_cast<std::uint32_t>(band.size() * sizeof(band[0])),
                                        reinterpret_cast<const std::uint8_t *>(band.data())),
                  "PutImage");
        }
        // Changing the background does not repaint the window; the clear below does. Width and
        // height 0 there mean up to the window's far edges.
        Check(xcb_change_window_attributes_checked(FConnection, FScreen->root, XCB_CW_BACK_PIXMAP,
                                                   &pixmap),
              "ChangeWindowAttributes");
        Check(xcb_clear_area_checked(FConnection, 0, FScreen->root, 0, 0, 0, 0), "ClearArea");
        // The server keeps the pixmap while it is the root's background, so the client's id can be
        // freed. These requests are unchecked and may wait in the output buffer until the flush.
        xcb_free_gc(FConnection, gc);
        xcb_free_pixmap(FConnection, pixmap);
        xcb_flush(FConnection);
    }

    // The root black, with the server done before this returns.
    void ClearRootToBlack() {
        const std::uint32_t black = 0;
        Check(xcb_change_window_attributes_checked(FConnection, FScreen->root, XCB_CW_BACK_PIXEL,
                                                   &black),
              "ChangeWindowAttributes");
        Check(xcb_clear_area_checked(FConnection, 0, FScreen->root, 0, 0, 0, 0), "ClearArea");
    }

    // The whole screen, 1:1 or shrunk, as the animation takes its snapshot.
    void TakeSnapshot(TBitmap &snapshot, std::int32_t width, std::int32_t height) {
        // StretchCopy maps the whole screen to width x height, 1:1 when they equal the screen's
        // size. The context is released before returning, so callers compare pixels from the
        // bitmap alone. They wrap the call in ASSERT_NO_FATAL_FAILURE because a null handle ends
        // just this function.
        snapshot.SetWidth(width);
        snapshot.SetHeight(height);
        TCanvas screen;
        screen.SetHandle(GetDC(0));
        ASSERT_NE(screen.Handle(), nullptr);
        snapshot.Canvas().StretchCopy(Rect(0, 0, width, height), screen,
                                      Rect(0, 0, ScreenWidth(), ScreenHeight()));
        EXPECT_EQ(ReleaseDC(0, screen.Handle()), 1);
    }

    xcb_connection_t *FConnection = nullptr;
    // Points into data owned by FConnection, so it is valid until the disconnect; its sizes are
    // those reported on connecting.
    xcb_screen_t *FScreen = nullptr;
    std::unique_ptr<QGuiApplication> FApplication;

private:
    // The picture is written as 32-bit words in this machine's byte order.
    void CheckTrueColour() {
        ASSERT_EQ(FScreen->root_depth, TrueColourDepth);
        const xcb_setup_t *setup = xcb_get_setup(FConnection);
        ASSERT_EQ(setup->image_byte_order, XCB_IMAGE_ORDER_LSB_FIRST);
        bool found = false;
        // Depth 24 can be stored in 24 or 32 bits per pixel. The picture's rows hold one 32-bit
        // word a pixel, so only 32 will do.
        for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
             xcb_format_next(&formats)) {
            if (formats.data->depth == TrueColourDepth)
                found = formats.data->bits_per_pixel == PixelBits;
        }
        ASSERT_TRUE(found) << "no 32-bit pixels for depth 24";
        for (auto depths = xcb_screen_allowed_depths_iterator(FScreen); depths.rem;
             xcb_depth_next(&depths)) {
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
                 xcb_visualtype_next(&visuals)) {
                if (visuals.data->visual_id != FScreen->root_visual)
                    continue;
                ASSERT_EQ(visuals.data->_class, XCB_VISUAL_CLASS_TRUE_COLOR);
                ASSERT_EQ(visuals.data->red_mask, RedMask);
                ASSERT_EQ(visuals.data->green_mask, GreenMask);
                ASSERT_EQ(visuals.data->blue_mask, BlueMask);
            }
        }
    }

    void Check(xcb_void_cookie_t cookie, const char *what) {
        // Waits until the server has dealt with the request, which is what lets the drawing
        // methods return with their work done. Null means success; otherwise the caller owns the
        // error, and free accepts null.
        xcb_generic_error_t *error = xcb_request_check(FConnection, cookie);
        EXPECT_EQ(error, nullptr) << what << " failed with X error "
                                  << (error ? static_cast<int>(error->error_code) : 0);
        std::free(error);
    }
};

TEST_F(ScreenX11Test, ScreenSizeIsTheRootWindowsSize) {
    EXPECT_EQ(ScreenWidth(), RootWidth());
    EXPECT_EQ(ScreenHeight(), RootHeight());
}

TEST_F(ScreenX11Test, SnapshotAtTheScreensSizeIsTheRootWindowAsItWasThen) {
    ShowPatternOnRoot();
    TBitmap snapshot;
    ASSERT_NO_FATAL_FAILURE(TakeSnapshot(snapshot, RootWidth(), RootHeight()));
    // What the screen shows afterwards is not in the snapshot.
    ClearRootToBlack();
    // Pixel (1, 0) should be 0x001000, so a snapshot that still followed the cleared root would
    // fail there.
    for (std::int32_t y = 0; y < RootHeight(); ++y) {
        for (std::int32_t x = 0; x < RootWidth(); ++x)
            ASSERT_EQ(snapshot.Canvas().Pixel(x, y), PatternAt(x, y)) << x << ", " << y;
    }
}

// Held on the server only, the snapshot must be read in before a resize
// keeps its pixels.
TEST_F(ScreenX11Test, SnapshotGrownKeepsTheScreenAndAddsWhite) {
    ShowPatternOnRoot();
    TBitmap snapshot;
    ASSERT_NO_FATAL_FAILURE(TakeSnapshot(snapshot, RootWidth(), RootHeight()));
    // One extra column is enough to force a resize. The root is cleared after it and before any
    // pixel is read, so the old picture cannot come from the screen.
    snapshot.SetWidth(RootWidth() + 1);
    ClearRootToBlack();
    for (std::int32_t y = 0; y < RootHeight(); ++y) {
        for (std::int32_t x = 0; x < RootWidth(); ++x)
            ASSERT_EQ(snapshot.Canvas().Pixel(x, y), PatternAt(x, y)) << x << ", " << y;
        ASSERT_EQ(snapshot.Canvas().Pixel(RootWidth(), y), clWhite) << y;
    }
}

TEST_F(ScreenX11Test, PreviewSnapshotIsTheRootWindowShrunk) {
    ShowPatternOnRoot();
    TBitmap snapshot;
    ASSERT_NO_FATAL_FAILURE(TakeSnapshot(snapshot, PreviewWidth, PreviewHeight));
    for (std::int32_t y = 0; y < PreviewHeight; ++y) {
        for (std::int32_t x = 0; x < PreviewWidth; ++x) {
            // For a 640-pixel root, x = 0 has its centre at 0.5 * 640 / 152 = 2.1 and shows column
            // 2; x = 151 gives 637.9 and column 637.
            const auto sourceX = SourceUnderCentre(x, 0, PreviewWidth, 0, RootWidth());
            const auto sourceY = SourceUnderCentre(y, 0, PreviewHeight, 0, RootHeight());
            ASSERT_EQ(snapshot.Canvas().Pixel(x, y), PatternAt(static_cast<std::int32_t>(sourceX),
                                                               static_cast<std::int32_t>(sourceY)))
                << x << ", " << y;
        }
    }
}

} // namespace
