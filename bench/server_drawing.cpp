// SPDX-License-Identifier: GPL-2.0-or-later
// The least a program can do to show the saver's animation on an X server:
// a full-screen black window, the picture uploaded once as a pixmap, and per
// step one copy of it and two fills of the strips it leaves, then a pause.
// It moves and bounces the picture as the saver does and draws nothing
// else, and prints how many steps it made once the server has drawn them.
// The saver's benchmarks run it as the reference for the CPU time that an
// animation with pauses costs, and for what a step costs the server.
// Usage: bench_server_drawing SIDE DELAY_MS SECONDS
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

namespace {

constexpr int Distance = 3;
constexpr int StripDistances = 4;
constexpr int NearEdge = 10;
constexpr int FarEdge = 5;
constexpr int StartPosition = 5;

// One axis of the bounce: the picture turns near the edges.
struct Bounce {
    int position = StartPosition;
    int direction = 0;
    void Move(int step, int extent, int side) {
        position += direction * step;
        if (position < NearEdge)
            direction = +1;
        if (position > extent - side - FarEdge)
            direction = -1;
    }
};

} // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_server_drawing SIDE DELAY_MS SECONDS\n");
        return 2;
    }
    const int side = std::atoi(argv[1]);
    const auto delay = std::chrono::milliseconds(std::atoi(argv[2]));
    const auto length = std::chrono::seconds(std::atoi(argv[3]));
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 1;
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const int width = screen->width_in_pixels;
    const int height = screen->height_in_pixels;

    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t windowValues[] = {screen->black_pixel, 1, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0,
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK,
                      windowValues);
    xcb_map_window(connection, window);
    xcb_flush(connection);
    while (xcb_generic_event_t *event = xcb_wait_for_event(connection)) {
        const bool exposed = (event->response_type & 0x7F) == XCB_EXPOSE;
        std::free(event);
        if (exposed)
            break;
    }

    const xcb_gcontext_t gc = xcb_generate_id(connection);
    // No exposure events for the copies: nothing here would read them.
    const std::uint32_t gcValues[] = {screen->black_pixel, 0};
    xcb_create_gc(connection, gc, window, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES,
                  gcValues);
    const xcb_pixmap_t picture = xcb_generate_id(connection);
    xcb_create_pixmap(connection, screen->root_depth, picture, window,
                      static_cast<std::uint16_t>(side), static_cast<std::uint16_t>(side));
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            pixels[static_cast<std::size_t>(y) * side + x] =
                static_cast<std::uint32_t>((x * 255 / side) << 16 | (y * 255 / side) << 8 | 0x80);
    // One row at a time keeps every request within the server's limit.
    for (int y = 0; y < side; ++y)
        xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, picture, gc,
                      static_cast<std::uint16_t>(side), 1, 0, static_cast<std::int16_t>(y), 0,
                      screen->root_depth, static_cast<std::uint32_t>(side * 4),
                      reinterpret_cast<const std::uint8_t *>(pixels.data() + y * side));

    long steps = 0;
    Bounce x;
    Bounce y;
    const int m = StripDistances * Distance;
    const auto end = std::chrono::steady_clock::now() + length;
    while (std::chrono::steady_clock::now() < end) {
        x.Move(Distance, width, side);
        y.Move(2 * Distance, height, side);
        const xcb_rectangle_t strips[] = {
            x.direction > 0 ? xcb_rectangle_t{static_cast<std::int16_t>(x.position - m),
                                              static_cast<std::int16_t>(y.position - m),
                                              static_cast<std::uint16_t>(m),
                                              static_cast<std::uint16_t>(side + 2 * m)}
                            : xcb_rectangle_t{static_cast<std::int16_t>(x.position + side),
                                              static_cast<std::int16_t>(y.position - m),
                                              static_cast<std::uint16_t>(m),
                                              static_cast<std::uint16_t>(side + 2 * m)},
            y.direction > 0 ? xcb_rectangle_t{static_cast<std::int16_t>(x.position - m),
                                              static_cast<std::int16_t>(y.position - m),
                                              static_cast<std::uint16_t>(side + m),
                                              static_cast<std::uint16_t>(m)}
                            : xcb_rectangle_t{static_cast<std::int16_t>(x.position - m),
                                              static_cast<std::int16_t>(y.position + side),
                                              static_cast<std::uint16_t>(side + m),
                                              static_cast<std::uint16_t>(m)},
        };
        xcb_poly_fill_rectangle(connection, window, gc, 1, &strips[0]);
        xcb_poly_fill_rectangle(connection, window, gc, 1, &strips[1]);
        xcb_copy_area(connection, picture, window, gc, 0, 0, static_cast<std::int16_t>(x.position),
                      static_cast<std::int16_t>(y.position), static_cast<std::uint16_t>(side),
                      static_cast<std::uint16_t>(side));
        xcb_flush(connection);
        ++steps;
        std::this_thread::sleep_for(delay);
    }
    // Every step carried out by the server before the count is given.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
    std::printf("%ld\n", steps);
    return 0;
}
