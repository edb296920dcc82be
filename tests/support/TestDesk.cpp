// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/support/TestDesk.h"

#include "platform/x11/XcbReply.h"
#include "tests/support/RunProgram.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <xcb/xtest.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr char MessageAtomName[] = "_TUMBLEWICK_MESSAGE";
constexpr std::uint8_t MessageFormat = 32;
constexpr std::uint32_t AllPlanes = 0xFFFFFFFF;
// At depth 24 the top byte of a 32-bit pixel carries no colour and may hold anything. Grab clears
// it so that pixels compare equal to 0x00RRGGBB values.
constexpr std::uint32_t RgbMask = 0x00FFFFFF;
constexpr std::uint8_t SentEventBit = 0x80;
// Long enough for any title the tests look for.
constexpr std::uint32_t TitleWords = 256;
// XTest's "the core pointer or keyboard".
constexpr std::uint8_t CoreDevice = 0;

} // namespace

TestDesk::~TestDesk() {
    if (FConnection)
        xcb_disconnect(FConnection);
}

// The results come back through references because gtest's ASSERT macros need a function that
// returns void. A fatal failure leaves only this function, and connection is set by then, so its
// owner still disconnects it.
void ConnectToDisplay(xcb_connection_t *&connection, xcb_window_t &root) {
    int screenNumber = 0;
    connection = xcb_connect(nullptr, &screenNumber);
    ASSERT_EQ(xcb_connection_has_error(connection), 0) << "no X display";
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // The number comes from the display's name: ":0.1" gives 1 and so one step from the first
    // screen.
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    ASSERT_GT(screens.rem, 0);
    root = screens.data->root;
}

void TestDesk::Connect() {
    ConnectToDisplay(FConnection, FRoot);
}

// Takes the cookie of a _checked request and waits for the server's verdict. When it returns, the
// server has handled the request, and an error has been reported here instead of turning up among
// the events. A failure is not fatal, so the caller goes on.
void TestDesk::Check(xcb_void_cookie_t cookie, const std::string &what) {
    const Reply<xcb_generic_error_t> error(xcb_request_check(FConnection, cookie));
    EXPECT_EQ(error, nullptr) << what << " failed with X error "
                              << (error ? static_cast<int>(error->error_code) : 0);
}

xcb_window_t TestDesk::CreateWindow(xcb_window_t parent, std::int16_t x, std::int16_t y,
                                    std::uint16_t width, std::uint16_t height,
                                    std::uint16_t border) {
    const xcb_window_t window = xcb_generate_id(FConnection);
    // The empty value mask leaves the window without a background and selects no events; Paint and
    // Watch add these when a test needs them.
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

void TestDesk::Unmap(xcb_window_t window) {
    Check(xcb_unmap_window_checked(FConnection, window), "UnmapWindow");
}

void TestDesk::Paint(xcb_window_t window, std::uint32_t colour) {
    // On the tests' 24-bit TrueColor screens a pixel value is its colour.
    Check(xcb_change_window_attributes_checked(FConnection, window, XCB_CW_BACK_PIXEL, &colour),
          "ChangeWindowAttributes");
    // A new background pixel alone repaints nothing, so the window is cleared with it. Zero width
    // and height reach to the window's right and bottom edges.
    Check(xcb_clear_area_checked(FConnection, 0, window, 0, 0, 0, 0), "ClearArea");
}

void TestDesk::Fill(xcb_window_t window, std::int16_t x, std::int16_t y, std::uint16_t width,
                    std::uint16_t height, std::uint32_t colour) {
    const xcb_gcontext_t context = xcb_generate_id(FConnection);
    // Only the foreground is given; the defaults for the rest mean a solid fill that copies the
    // colour and leaves out the areas that child windows cover.
    Check(xcb_create_gc_checked(FConnection, context, window, XCB_GC_FOREGROUND, &colour),
          "CreateGC");
    const xcb_rectangle_t rectangle{x, y, width, height};
    Check(xcb_poly_fill_rectangle_checked(FConnection, window, context, 1, &rectangle),
          "PolyFillRectangle");
    Check(xcb_free_gc_checked(FConnection, context), "FreeGC");
}

void TestDesk::Focus(xcb_window_t window) {
    // Should the window stop being viewable, the focus passes to its closest viewable ancestor.
    // The server answers with an error, which Check reports, when the window is not viewable now.
    Check(
        xcb_set_input_focus_checked(FConnection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME),
        "SetInputFocus");
}

xcb_window_t TestDesk::FocusWindow() {
    const Reply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
    // The server may also answer with XCB_INPUT_FOCUS_POINTER_ROOT, which is 1 and names no
    // window, so the result is not necessarily a window to ask about.
    return focus ? focus->focus : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

void TestDesk::PublishActiveWindow(xcb_window_t window, xcb_atom_t type) {
    // Stores one 32-bit item on the root, whatever type says, and replaces an earlier value along
    // with its type.
    Check(xcb_change_property_checked(FConnection, XCB_PROP_MODE_REPLACE, FRoot,
                                      Atom("_NET_ACTIVE_WINDOW"), type, 32, 1, &window),
          "ChangeProperty");
}

void TestDesk::SetText(xcb_window_t window, const char *name, const std::string &text) {
    // The length is counted in 8-bit items and takes in no terminating NUL: "abc" is stored as
    // three bytes.
    Check(xcb_change_property_checked(FConnection, XCB_PROP_MODE_REPLACE, window, Atom(name),
                                      XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(text.size()),
                                      text.data()),
          "ChangeProperty");
}

std::int32_t TestDesk::SaverTimeout() {
    const Reply<xcb_get_screen_saver_reply_t> reply(
        xcb_get_screen_saver_reply(FConnection, xcb_get_screen_saver(FConnection), nullptr));
    EXPECT_NE(reply, nullptr);
    // The reply holds an unsigned 16-bit number, so -1 cannot be mistaken for a timeout the server
    // gave.
    return reply ? reply->timeout : -1;
}

std::optional<std::uint32_t> TestDesk::Word(xcb_window_t window, xcb_atom_t property,
                                            xcb_atom_t type) {
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        FConnection, xcb_get_property(FConnection, 0, window, property, type, 0, 1), nullptr));
    // A missing property still gets a reply, with type and format zero, and one of another type
    // gets a reply that names its real type but holds no value. The length is in bytes, so an
    // empty property of the right type is refused here too.
    if (!reply || reply->type != type || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) < static_cast<int>(sizeof(std::uint32_t)))
        return std::nullopt;
    std::uint32_t value = 0;
    std::memcpy(&value, xcb_get_property_value(reply.get()), sizeof value);
    return value;
}

std::optional<std::uint32_t> TestDesk::Cardinal(xcb_window_t window, const char *name) {
    return Word(window, Atom(name), XCB_ATOM_CARDINAL);
}

std::optional<xcb_window_t> TestDesk::Window(xcb_window_t window, const char *name) {
    return Word(window, Atom(name), XCB_ATOM_WINDOW);
}

void TestDesk::SetResources(const std::string &text) {
    // Replaces the whole property, so resources set before are gone unless text repeats them.
    Check(xcb_change_property_checked(FConnection, XCB_PROP_MODE_REPLACE, FRoot,
                                      XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 8,
                                      static_cast<std::uint32_t>(text.size()), text.data()),
          "ChangeProperty");
}

void TestDesk::AddMonitor(const std::string &name, std::int32_t x, std::int32_t y,
                          std::int32_t width, std::int32_t height) {
    // The physical size matters to nobody here: a quarter of a millimetre a pixel.
    constexpr std::int32_t PixelsPerMillimetre = 4;
    // Builds xrandr's form of a monitor, pixels/millimetres for each side and then the position:
    // 800 by 600 at 1920, 0 becomes "800/200x600/150+1920+0".
    const std::string place =
        std::to_string(width) + "/" + std::to_string(width / PixelsPerMillimetre) + "x" +
        std::to_string(height) + "/" + std::to_string(height / PixelsPerMillimetre) + "+" +
        std::to_string(x) + "+" + std::to_string(y);
    // The last word, none, makes a monitor that belongs to no output, so any number of them can
    // share the one screen.
    const ProgramResult result = RunProgram("xrandr", {"--setmonitor", name, place, "none"});
    EXPECT_TRUE(WIFEXITED(result.status) && WEXITSTATUS(result.status) == 0)
        << "xrandr --setmonitor " << name << " " << place << ": " << result.err;
}

xcb_window_t TestDesk::TransientFor(xcb_window_t window) {
    return Word(window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW).value_or(XCB_WINDOW_NONE);
}

std::optional<ForeignGeometry> TestDesk::Geometry(xcb_window_t window) {
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(FConnection, xcb_get_geometry(FConnection, window), nullptr));
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(FConnection, xcb_query_tree(FConnection, window), nullptr));
    if (!geometry || !tree)
        return std::nullopt;
    // The position is that of the border's outer corner, relative to the parent; width and height
    // leave the border out.
    return ForeignGeometry{tree->parent,    geometry->x,      geometry->y,
                           geometry->width, geometry->height, geometry->border_width};
}

std::optional<ForeignGeometry> TestDesk::ScreenGeometry(xcb_window_t window) {
    std::optional<ForeignGeometry> geometry = Geometry(window);
    if (!geometry)
        return std::nullopt;
    // Asks where the window's own point 0, 0 lies on the root. That also works under a window
    // manager's frame, where Geometry gives a place within the frame.
    const Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        FConnection, xcb_translate_coordinates(FConnection, window, FRoot, 0, 0), nullptr));
    if (!origin)
        return std::nullopt;
    geometry->Parent = FRoot;
    // The window's origin lies inside its border, while Geometry's position is outside it. An
    // origin at 105 with a border of 5 gives 100.
    geometry->X = origin->dst_x - geometry->Border;
    geometry->Y = origin->dst_y - geometry->Border;
    return geometry;
}

std::string TestDesk::TextProperty(xcb_window_t window, xcb_atom_t property) {
    // The length is counted in 32-bit units, so 256 of them read at most 1024 bytes and a longer
    // text is cut off there.
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(FConnection,
                               xcb_get_property(FConnection, 0, window, property,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, TitleWords),
                               nullptr));
    // A property that does not exist comes back with format 0, so it too ends as an empty text.
    if (!reply || reply->format != 8)
        return std::string();
    return std::string(static_cast<const char *>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

std::string TestDesk::Title(xcb_window_t window) {
    const std::string title = TextProperty(window, Atom("_NET_WM_NAME"));
    // The older WM_NAME serves windows that set no _NET_WM_NAME or an empty one.
    return title.empty() ? TextProperty(window, XCB_ATOM_WM_NAME) : title;
}

bool TestDesk::Viewable(xcb_window_t window) {
    const Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        FConnection, xcb_get_window_attributes(FConnection, window), nullptr));
    // Viewable means that the window and all its ancestors are mapped; a mapped window in an
    // unmapped frame does not count. A window that is gone gives no reply and counts as not
    // viewable.
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::vector<xcb_window_t> TestDesk::Children(xcb_window_t window) {
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(FConnection, xcb_query_tree(FConnection, window), nullptr));
    if (!tree)
        return {};
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    // The server lists children from the bottom of the stack to the top, an order TopmostTopLevel
    // relies on. The list lies inside the reply, so it is copied before the reply is freed.
    return std::vector<xcb_window_t>(children,
                                     children + xcb_query_tree_children_length(tree.get()));
}

xcb_window_t TestDesk::TopmostTopLevel() {
    const std::vector<xcb_window_t> windows = Children(FRoot);
    const auto root = Geometry(FRoot);
    // Window managers keep windows of their own out of sight off the screen.
    const auto onScreen = [&](xcb_window_t window) {
        const auto place = Geometry(window);
        // The window counts when at least one pixel, border included, lies on the root. At X -200
        // with width 100 and no border, its right edge is at -100, so it is off the screen.
        return root && place && place->X < root->Width && place->Y < root->Height &&
               place->X + place->Width + 2 * place->Border > 0 &&
               place->Y + place->Height + 2 * place->Border > 0;
    };
    // Walks the list backwards, from the top of the stack, so the first match is the topmost.
    const auto topmost = std::find_if(windows.rbegin(), windows.rend(), [&](xcb_window_t window) {
        return Viewable(window) && onScreen(window);
    });
    return topmost == windows.rend() ? static_cast<xcb_window_t>(XCB_WINDOW_NONE) : *topmost;
}

std::optional<xcb_window_t> TestDesk::FindTopLevel(const std::string &title) {
    // A window manager's frame holds the window it manages a level or two down.
    constexpr int FrameDepth = 3;
    // Goes through the tree level by level: the root's children, then theirs, then one level more.
    // A frame that bears the title itself is therefore found before the window inside it.
    std::vector<xcb_window_t> level = Children(FRoot);
    for (int depth = 0; depth < FrameDepth && !level.empty(); ++depth) {
        std::vector<xcb_window_t> inner;
        for (const xcb_window_t window : level) {
            if (Title(window) == title)
                return window;
            const std::vector<xcb_window_t> children = Children(window);
            inner.insert(inner.end(), children.begin(), children.end());
        }
        // Only now does the search go deeper, after the whole level has been compared.
        level = std::move(inner);
    }
    return std::nullopt;
}

xcb_window_t TestDesk::FrameOf(xcb_window_t window) {
    for (;;) {
        // Climbs until the parent is the root. A top-level window comes back as it is, and so does
        // the root, which has no parent. When a window goes during the climb, the last id reached
        // is returned.
        const auto geometry = Geometry(window);
        if (!geometry || geometry->Parent == FRoot || geometry->Parent == XCB_WINDOW_NONE)
            return window;
        window = geometry->Parent;
    }
}

xcb_atom_t TestDesk::Atom(const char *name) {
    // The 0 lets the server create an atom it does not know yet, so a name that no program has
    // used still gets one. Each call is a round trip.
    const Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        FConnection, xcb_intern_atom(FConnection, 0, std::strlen(name), name), nullptr));
    EXPECT_NE(atom, nullptr) << name;
    return atom ? atom->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

void TestDesk::SendClientMessage(xcb_window_t window, xcb_atom_t type,
                                 const std::vector<std::uint32_t> &data) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = MessageFormat;
    event.window = window;
    event.type = type;
    // The event has room for five words. A longer list fails the test and nothing is sent; after a
    // shorter one the remaining words stay zero from the initialisation above.
    ASSERT_LE(data.size(), std::size(event.data.data32));
    std::copy(data.begin(), data.end(), event.data.data32);
    // No event mask: the event goes to the client that made the window.
    Check(xcb_send_event_checked(FConnection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                 reinterpret_cast<const char *>(&event)),
          "SendEvent");
}

void TestDesk::SendMessage(xcb_window_t window, std::uint32_t message, std::uint32_t wParam,
                           std::int32_t lParam, xcb_window_t replyWindow, std::uint32_t serial) {
    // The five words fill the event. A negative lParam travels as its two's complement, so -1 is
    // sent as 0xFFFFFFFF.
    SendClientMessage(window, Atom(MessageAtomName),
                      {message, wParam, static_cast<std::uint32_t>(lParam), replyWindow, serial});
}

void TestDesk::SendAnswer(xcb_window_t replyWindow, std::uint32_t serial, std::int32_t result) {
    // Here the serial comes first, while SendMessage puts it last.
    SendClientMessage(replyWindow, Atom("_TUMBLEWICK_REPLY"),
                      {serial, static_cast<std::uint32_t>(result), 0, 0, 0});
}

void TestDesk::RequestClose(xcb_window_t window) {
    // This only asks the window's client to close it; whether and when the window goes is up to
    // that client. Destroy removes it outright.
    SendClientMessage(window, Atom("WM_PROTOCOLS"),
                      {Atom("WM_DELETE_WINDOW"), XCB_CURRENT_TIME, 0, 0, 0});
}

void TestDesk::FakeInput(std::uint8_t type, std::uint8_t detail, std::int16_t x, std::int16_t y) {
    // What detail means depends on type: a keycode, a button's number or, for a motion, whether x
    // and y are relative. The server uses the position for motions only.
    Check(xcb_test_fake_input_checked(FConnection, type, detail, XCB_CURRENT_TIME, FRoot, x, y,
                                      CoreDevice),
          "FakeInput");
}

void TestDesk::FakeKey(xcb_keycode_t keycode, bool press) {
    FakeInput(press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode);
}

xcb_keycode_t TestDesk::KeyCode(std::uint32_t keysym) {
    const xcb_setup_t *setup = xcb_get_setup(FConnection);
    // With the usual range of keycodes from 8 to 255 this is 248, which still fits in the
    // request's 8-bit count.
    const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    const Reply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        FConnection, xcb_get_keyboard_mapping(FConnection, setup->min_keycode, count), nullptr));
    if (!mapping || mapping->keysyms_per_keycode == 0)
        return 0;
    const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int length = xcb_get_keyboard_mapping_keysyms_length(mapping.get());
    for (int i = 0; i < length; ++i) {
        // The list holds keysyms_per_keycode entries for each key in turn. With 7 a key and a
        // lowest keycode of 8, index 212 is in group 30 and so belongs to keycode 38.
        if (keysyms[i] == keysym)
            return static_cast<xcb_keycode_t>(setup->min_keycode +
                                              i / mapping->keysyms_per_keycode);
    }
    // X keycodes start at 8, so 0 can stand for a keysym that no key has.
    return 0;
}

void TestDesk::TapKey(std::uint32_t keysym) {
    const xcb_keycode_t keycode = KeyCode(keysym);
    ASSERT_NE(keycode, 0) << "no key for keysym " << keysym;
    // No modifier is pressed, so a keysym that a key bears only with Shift still taps the plain
    // key.
    FakeKey(keycode, true);
    FakeKey(keycode, false);
}

void TestDesk::TapButton(std::uint8_t button) {
    FakeInput(XCB_BUTTON_PRESS, button);
    FakeInput(XCB_BUTTON_RELEASE, button);
}

void TestDesk::MovePointer(std::int16_t x, std::int16_t y) {
    // A detail of 0 makes x and y absolute positions on the root.
    FakeInput(XCB_MOTION_NOTIFY, 0, x, y);
}

void TestDesk::Watch(xcb_window_t window, std::uint32_t mask) {
    const Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        FConnection, xcb_get_window_attributes(FConnection, window), nullptr));
    // Setting the event mask replaces this client's former one, so the events it already selected
    // on the window are read back and kept. Several calls for one window therefore add up.
    const std::uint32_t selected = (attributes ? attributes->your_event_mask : 0) | mask;
    Check(xcb_change_window_attributes_checked(FConnection, window, XCB_CW_EVENT_MASK, &selected),
          "ChangeWindowAttributes");
}

bool TestDesk::WaitForEvent(const std::function<bool(const xcb_generic_event_t &)> &matches,
                            std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
        // Empties xcb's own queue before sleeping: an event already read from the socket would not
        // wake poll. Those that do not match are dropped, so a later wait cannot find them.
        while (const Reply<xcb_generic_event_t> event{xcb_poll_for_event(FConnection)}) {
            event->response_type &= ~SentEventBit;
            if (matches(*event))
                return true;
        }
        const auto remaining =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // The deadline is checked after the queue, so even a limit of zero looks once at what has
        // arrived.
        if (remaining.count() <= 0)
            return false;
        pollfd ready{xcb_get_file_descriptor(FConnection), POLLIN, 0};
        // The outcome is not needed: after an event, a timeout or an interruption the loop looks
        // at the queue and the clock again.
        poll(&ready, 1, static_cast<int>(remaining.count()));
    }
}

int TestDesk::CountKeyPresses(xcb_window_t window, std::chrono::milliseconds period) {
    int keys = 0;
    WaitForEvent(
        [&](const xcb_generic_event_t &event) {
            if (event.response_type == XCB_KEY_PRESS &&
                reinterpret_cast<const xcb_key_press_event_t &>(event).event == window)
                ++keys;
            // Refusing every event keeps WaitForEvent going for the whole period, so the call
            // takes that long even when keys come early. The other events that arrive meanwhile
            // are lost.
            return false;
        },
        period);
    return keys;
}

std::optional<xcb_window_t> TestDesk::WaitForClientMessage(const char *type,
                                                           std::chrono::milliseconds limit) {
    const auto received = WaitForClientData(type, limit);
    return received ? std::optional<xcb_window_t>(received->Window) : std::nullopt;
}

std::optional<ClientMessage> TestDesk::WaitForClientData(const char *type,
                                                         std::chrono::milliseconds limit) {
    // Asked for once before the wait, so that the callback needs no round trip for each event.
    const xcb_atom_t atom = Atom(type);
    ClientMessage received;
    const bool found = WaitForEvent(
        [&](const xcb_generic_event_t &event) {
            if (event.response_type != XCB_CLIENT_MESSAGE)
                return false;
            const auto &message = reinterpret_cast<const xcb_client_message_event_t &>(event);
            // Messages of other types are copied here as well. The wait stops at the first match,
            // so what is left in received on success is the matching message.
            received.Window = message.window;
            std::copy_n(message.data.data32, received.Data.size(), received.Data.begin());
            return message.type == atom;
        },
        limit);
    return found ? std::optional<ClientMessage>(received) : std::nullopt;
}

ScreenPixels TestDesk::Grab(std::int16_t x, std::int16_t y, std::uint16_t width,
                            std::uint16_t height) {
    ScreenPixels grabbed;
    const Reply<xcb_get_image_reply_t> image(
        xcb_get_image_reply(FConnection,
                            xcb_get_image(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, FRoot, x, y,
                                          width, height, AllPlanes),
                            nullptr));
    // Widened before multiplying, because the product of two 16-bit sides can exceed an int.
    const std::size_t count = static_cast<std::size_t>(width) * height;
    // The tests' screens keep a 24-bit pixel in 32 bits, rows without padding.
    if (!image ||
        xcb_get_image_data_length(image.get()) < static_cast<int>(count * sizeof(std::uint32_t))) {
        // A rectangle that reaches beyond the screen ends here too, as the server then answers
        // with an error. The failure is not fatal, and Pixels stays empty, which callers have to
        // check before they read a pixel.
        ADD_FAILURE() << "cannot read the screen";
        return grabbed;
    }
    grabbed.Width = width;
    grabbed.Height = height;
    grabbed.Pixels.resize(count);
    std::memcpy(grabbed.Pixels.data(), xcb_get_image_data(image.get()),
                count * sizeof(std::uint32_t));
    for (std::uint32_t &pixel : grabbed.Pixels)
        pixel &= RgbMask;
    return grabbed;
}

std::uint32_t TestDesk::RootPixel(std::int16_t x, std::int16_t y) {
    const ScreenPixels pixel = Grab(x, y, 1, 1);
    // A failed grab has already been recorded as a test failure, so the 0 here, which would read
    // as black, does not hide it.
    return pixel.Pixels.empty() ? 0 : pixel.At(0, 0);
}
