#include "tests/support/TestDesk.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>

namespace {

constexpr char MessageAtomName[] = "_TUMBLEWICK_MESSAGE";
constexpr std::uint8_t MessageFormat = 32;
constexpr std::uint32_t AllPlanes = 0xFFFFFFFF;
constexpr std::uint32_t RgbMask = 0x00FFFFFF;

struct Freer {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, Freer>;

} // namespace

TestDesk::~TestDesk() {
    if (FConnection)
        xcb_disconnect(FConnection);
}

void TestDesk::Connect() {
    int screenNumber = 0;
    FConnection = xcb_connect(nullptr, &screenNumber);
    ASSERT_EQ(xcb_connection_has_error(FConnection), 0) << "no X display";
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(FConnection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    ASSERT_GT(screens.rem, 0);
    FRoot = screens.data->root;
}

void TestDesk::Check(xcb_void_cookie_t cookie, const std::string &what) {
    const Reply<xcb_generic_error_t> error(xcb_request_check(FConnection, cookie));
    EXPECT_EQ(error, nullptr) << what << " failed with X error "
                              << (error ? static_cast<int>(error->error_code) : 0);
}

xcb_window_t TestDesk::CreateWindow(xcb_window_t parent, std::int16_t x, std::int16_t y,
                                    std::uint16_t width, std::uint16_t height,
                                    std::uint16_t border) {
    const xcb_window_t window = xcb_generate_id(FConnection);
    Check(xcb_create_window_checked(FConnection, XCB_COPY_FROM_PARENT, window, parent, x, y, width,
                                    height, border, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                                    XCB_COPY_FROM_PARENT, 0, nullptr),
          "CreateWindow");
    Check(xcb_map_window_checked(FConnection, window), "MapWindow");
    return window;
}

void TestDesk::Destroy(xcb_window_t window) {
    Check(xcb_destroy_window_checked(FConnection, window), "DestroyWindow");
}

void TestDesk::Focus(xcb_window_t window) {
    Check(
        xcb_set_input_focus_checked(FConnection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME),
        "SetInputFocus");
}

void TestDesk::PublishActiveWindow(xcb_window_t window, xcb_atom_t type) {
    Check(xcb_change_property_checked(FConnection, XCB_PROP_MODE_REPLACE, FRoot,
                                      Atom("_NET_ACTIVE_WINDOW"), type, 32, 1, &window),
          "ChangeProperty");
}

std::optional<ForeignGeometry> TestDesk::Geometry(xcb_window_t window) {
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(FConnection, xcb_get_geometry(FConnection, window), nullptr));
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(FConnection, xcb_query_tree(FConnection, window), nullptr));
    if (!geometry || !tree)
        return std::nullopt;
    return ForeignGeometry{tree->parent, geometry->x, geometry->y, geometry->width,
                           geometry->height};
}

xcb_atom_t TestDesk::Atom(const char *name) {
    const Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        FConnection, xcb_intern_atom(FConnection, 0, std::strlen(name), name), nullptr));
    EXPECT_NE(atom, nullptr) << name;
    return atom ? atom->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

void TestDesk::SendClientMessage(xcb_window_t window, xcb_atom_t type,
                                 const std::uint32_t (&data)[3]) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = MessageFormat;
    event.window = window;
    event.type = type;
    std::copy(std::begin(data), std::end(data), event.data.data32);
    // No event mask: the event goes to the client that made the window.
    Check(xcb_send_event_checked(FConnection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                 reinterpret_cast<const char *>(&event)),
          "SendEvent");
}

void TestDesk::SendMessage(xcb_window_t window, std::uint32_t message, std::uint32_t wParam,
                           std::int32_t lParam) {
    SendClientMessage(window, Atom(MessageAtomName),
                      {message, wParam, static_cast<std::uint32_t>(lParam)});
}

void TestDesk::RequestClose(xcb_window_t window) {
    SendClientMessage(window, Atom("WM_PROTOCOLS"),
                      {Atom("WM_DELETE_WINDOW"), XCB_CURRENT_TIME, 0});
}

std::uint32_t TestDesk::RootPixel(std::int16_t x, std::int16_t y) {
    const Reply<xcb_get_image_reply_t> image(xcb_get_image_reply(
        FConnection,
        xcb_get_image(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, FRoot, x, y, 1, 1, AllPlanes),
        nullptr));
    if (!image || xcb_get_image_data_length(image.get()) < static_cast<int>(sizeof(std::uint32_t)))
        return 0;
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, xcb_get_image_data(image.get()), sizeof pixel);
    return pixel & RgbMask;
}
